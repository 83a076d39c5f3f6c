/*
 * Tests TooltipDisplayPanel, which shows its text provider's text when that is non-empty and
 * otherwise the tooltip of whatever lies under the pointer inside its root component. The Editor
 * fixture supplies a button with a tooltip, a child inside the button and a plain sibling. The
 * parameterised table points a pointer source at each of them and reads getText after one refresh.
 * Further tests cover a missing display, a missing root, polling with repaint-on-change, and text
 * layout within the padding.
 */
#include "ui/widgets/TooltipDisplayPanel.h"

#include "harness/RepaintCounter.h"
#include "harness/Snapshot.h"
#include "support/MessageLoop.h"
#include "support/TestDisplay.h"

#include <gtest/gtest.h>

namespace
{
using ui_core::TooltipDisplayPanel;
using namespace ui_test;

/** A root with a button that has a tooltip, a plain component inside it and a plain one beside it. */
struct Editor : juce::Component
{
    Editor()
    {
        setBounds (0, 0, 300, 200);
        setVisible (true);
        // In editor coordinates the button covers x 10 to 110 and y 10 to 50. inner sits at (5, 5)
        // inside the button, so it covers 15 to 35 on both axes.
        button.setBounds (10, 10, 100, 40);
        inner.setBounds (5, 5, 20, 20);
        plain.setBounds (150, 10, 100, 40);
        button.setTooltip ("Undo: Paint Stroke");
        button.addAndMakeVisible (inner);
        addAndMakeVisible (button);
        addAndMakeVisible (plain);
    }

    // juce::TextButton is a SettableTooltipClient and carries the tooltip; inner and plain are
    // bare Components with none.
    juce::TextButton button { "undo" };
    juce::Component inner, plain;
};

enum class Pointer
{
    onButton,
    onButtonsChild,
    onPlain,
    outside,
    unknown
};

struct PrecedenceCase
{
    const char* name;
    const char* providerText; // null: no provider
    Pointer pointer;
    const char* shown;
};

class TooltipPrecedence : public ::testing::TestWithParam<PrecedenceCase>
{
};

TEST_P (TooltipPrecedence, ProviderTextFirstThenTheHoveredTooltip)
{
    const auto& c = GetParam();
    Editor editor;
    TooltipDisplayPanel panel;
    panel.setRootComponent (&editor);
    if (c.providerText != nullptr)
        panel.setTextProvider ([text = juce::String (c.providerText)]
                               { return text; });

    // The source returns global coordinates, which the panel must map into the root. (80, 30) hits
    // the button, (20, 20) hits inner, (200, 30) hits plain, and (400, 30) lies past the editor's
    // width of 300. Pointer::unknown yields no position.
    panel.setPointerSource ([&]() -> std::optional<juce::Point<float>>
                            {
                                switch (c.pointer)
                                {
                                    case Pointer::onButton: return editor.localPointToGlobal (juce::Point<float> (80.0f, 30.0f));
                                    case Pointer::onButtonsChild: return editor.localPointToGlobal (juce::Point<float> (20.0f, 20.0f));
                                    case Pointer::onPlain: return editor.localPointToGlobal (juce::Point<float> (200.0f, 30.0f));
                                    case Pointer::outside: return editor.localPointToGlobal (juce::Point<float> (400.0f, 30.0f));
                                    case Pointer::unknown: break;
                                }
                                return std::nullopt; });

    // A direct refresh, so the result does not wait on the panel's own polling.
    panel.refresh();
    // Non-empty provider text wins. Empty provider text counts as none and falls back to the
    // hovered tooltip, which is found on the button even from its child. With no tooltip under the
    // pointer, or no pointer at all, the text is empty.
    EXPECT_EQ (panel.getText(), c.shown);
}

INSTANTIATE_TEST_SUITE_P (
    Widgets,
    TooltipPrecedence,
    ::testing::Values (PrecedenceCase { "providerWins", "X: 0.25  Y: -0.50", Pointer::onButton, "X: 0.25  Y: -0.50" },
                       PrecedenceCase { "emptyProviderFallsBack", "", Pointer::onButton, "Undo: Paint Stroke" },
                       PrecedenceCase { "noProvider", nullptr, Pointer::onButton, "Undo: Paint Stroke" },
                       PrecedenceCase { "childFindsItsParentsTooltip", "", Pointer::onButtonsChild, "Undo: Paint Stroke" },
                       PrecedenceCase { "noTooltipClient", "", Pointer::onPlain, "" },
                       PrecedenceCase { "outsideTheRoot", "", Pointer::outside, "" },
                       PrecedenceCase { "pointerUnknown", "", Pointer::unknown, "" }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST (TooltipDisplayPanel, WithoutADisplayTheDesktopPointerIsUnknown)
{
    // A display would give the desktop pointer a real position.
    if (test_support::hasDisplay())
        GTEST_SKIP() << "runs without a display";
    EXPECT_FALSE (ui_core::desktopPointerPosition().has_value());

    Editor editor;
    TooltipDisplayPanel panel;
    // No pointer source is set here, and with an unknown desktop pointer the text must stay empty.
    panel.setRootComponent (&editor);
    panel.refresh();
    EXPECT_EQ (panel.getText(), "");
}

TEST (TooltipDisplayPanel, WithoutARootOnlyTheProviderSpeaks)
{
    TooltipDisplayPanel panel;
    bool asked = false;
    panel.setPointerSource ([&]
                            {
                                asked = true;
                                return std::optional<juce::Point<float>> ({ 0.0f, 0.0f }); });
    panel.refresh();
    EXPECT_EQ (panel.getText(), "");
    // Without a root nothing can be hovered, so the pointer source must not even be called.
    EXPECT_FALSE (asked);
}

TEST (TooltipDisplayPanel, PollsOnItsOwnAndRepaintsOnlyOnChange)
{
    TooltipDisplayPanel panel;
    panel.setBounds (0, 0, 300, 12);
    panel.setVisible (true);
    juce::String text = "Harmonic 3 Amount: 0.50";
    // The lambda captures text by reference, so changing it below changes what the next refresh
    // reads.
    panel.setTextProvider ([&]
                           { return text; });
    RepaintCounter repaints (panel);

    // No refresh is called here: the panel must pick up the text while the message loop runs, and
    // that first change costs one repaint.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&]
                                                    { return panel.getText() == text; }));
    EXPECT_EQ (repaints.count(), 1);
    panel.refresh();
    panel.refresh();
    EXPECT_EQ (repaints.count(), 1) << "the same text again repaints nothing";

    text = "";
    panel.refresh();
    EXPECT_EQ (panel.getText(), "");
    // Clearing the text is a change and repaints once more.
    EXPECT_EQ (repaints.count(), 2);
}

TEST (TooltipDisplayPanel, TextStaysInsideThePaddingAndFillsTheLine)
{
    TooltipDisplayPanel panel;
    TooltipDisplayPanel::Style style;
    style.backgroundColour = juce::Colour (0xff242323);
    style.textColour = juce::Colour (0xffffffff);
    style.padding = 16;
    panel.setStyle (style);
    panel.setBounds (0, 0, 200, 20);
    panel.setTextProvider ([]
                           { return juce::String ("Increase internal sampling rate to mitigate aliasing artifacts."); });
    panel.refresh();

    const auto image = snapshot (panel);
    EXPECT_TRUE (isNear (image.getPixelAt (2, 2), style.backgroundColour));
    const auto inked = boundsOfColour (image, style.textColour, 90);
    ASSERT_FALSE (inked.isEmpty());
    // Padding 16 in a width of 200 leaves ink between x 16 and 184. Ending past 170 shows that the
    // shortened text still fills most of the line.
    EXPECT_GE (inked.getX(), 16);
    EXPECT_LE (inked.getRight(), 184) << "a long text is cut short with an ellipsis";
    EXPECT_GT (inked.getRight(), 170);
}

} // namespace
