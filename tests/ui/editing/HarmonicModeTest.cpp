#include "ui/editing/HarmonicMode.h"

#include "editing/Interruption.h"
#include "editing/ModeSwitcher.h"
#include "harness/EditorFixture.h"
#include "harness/MouseEvents.h"
#include "harness/Snapshot.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>

namespace
{
using transfer_function_editor::EditingMode;
using namespace ui_test;

class HarmonicModeTest : public EditorFixture
{
protected:
    HarmonicModeTest()
    {
        mode.emplace (controller);
        switcher.add (EditingMode::Harmonic, *mode);
        mode->setPointerSource ([this]
                                { return pointer; });
        mode->setBounds (0, 0, 514, 96); // as the panel lays it out in the editor
        mode->setVisible (true);
        mode->activate (controller.captureSnapshot());
    }

    void setOddSymmetry (bool enabled)
    {
        controller.setOddSymmetryEnabledWithUndo (enabled, {});
        undoManager.clearUndoHistory();
    }

    /** Distinct amounts, written straight into the model and shown by the sliders. */
    void setDistinctAmounts()
    {
        for (int i = 0; i < HarmonicMode::numSliders; ++i)
            model().setCoefficient (i, 0.01 * i);
        mode->syncSlidersFromModel();
    }

    std::vector<double> coefficients() { return model().getCoefficients(); }
    ui_core::VerticalSlider& slider (int index) { return mode->getSlider (index); }
    juce::Point<float> middleOf (juce::Component& c) { return c.getLocalBounds().getCentre().toFloat(); }
    juce::String balanceText() { return mode->getBalanceDisplay()->getLabel().getText(); }

    ModeSwitcher switcher { controller, EditingMode::Harmonic };
    std::optional<HarmonicMode> mode;
    std::optional<juce::Point<float>> pointer; // where the mode finds the pointer on screen; nothing known at first
};

TEST_F (HarmonicModeTest, ActivatingRendersBaseAndHarmonicsAndShowsTheModelsAmounts)
{
    EXPECT_EQ (model().getRenderMode(), dsp_core::LayeredTransferFunction::RenderMode::Harmonic);
    for (int i = 0; i < HarmonicMode::numSliders; ++i)
        EXPECT_EQ (slider (i).getValue(), model().getCoefficient (i)) << "slider " << i;

    EXPECT_EQ (slider (0).getTooltip(), "Wavetable Mix: 0.00");
    EXPECT_EQ (slider (1).getTooltip(), "Harmonic 1 Amount: 1.00");
    EXPECT_EQ (mode->getStatusText(), "") << "no slider is dragged";
    ASSERT_NE (mode->getBalanceDisplay(), nullptr);
    EXPECT_EQ (mode->getBalanceDisplay()->getLabel().getText(), "Harmonic Balance");
}

TEST_F (HarmonicModeTest, ABracketedDragIsOneUndoStepThatUndoTakesBackAcrossAll41Amounts)
{
    setOddSymmetry (false);
    setDistinctAmounts();
    const auto before = coefficients();
    auto& third = slider (3);

    mouse::press (third, { middleOf (third).x, static_cast<float> (third.getHeight() - 1) });
    mouse::drag (third, middleOf (third));
    EXPECT_TRUE (undoNames (undoManager).isEmpty()) << "nothing is recorded while the slider moves";
    EXPECT_EQ (model().getCoefficient (3), third.getValue()) << "the drag writes straight into the model";
    EXPECT_NEAR (third.getValue(), 0.5, 0.05);
    EXPECT_EQ (mode->getStatusText(), juce::String::formatted ("Harmonic 3 Amount: %.2f", third.getValue()));

    mouse::release (third, middleOf (third));
    EXPECT_EQ (undoNames (undoManager), juce::StringArray ({ "Adjust Harmonics" }));
    EXPECT_EQ (mode->getStatusText(), "");
    EXPECT_EQ (third.getTooltip(), juce::String::formatted ("Harmonic 3 Amount: %.2f", model().getCoefficient (3)));

    ASSERT_TRUE (controller.undo());
    EXPECT_EQ (coefficients(), before);
    EXPECT_EQ (third.getValue(), before[3]) << "the sliders follow the undo";
}

TEST_F (HarmonicModeTest, TheStatusNamesTheWavetableMixWhileItsSliderIsDragged)
{
    auto& weight = slider (0);
    mouse::press (weight, { middleOf (weight).x, 0.0f });
    EXPECT_EQ (mode->getStatusText(), "Wavetable Mix: 1.00");

    mouse::release (weight, { middleOf (weight).x, 0.0f });
    EXPECT_EQ (mode->getStatusText(), "");
}

struct UnbracketedCase
{
    const char* name;
    bool byKey;
};

std::ostream& operator<< (std::ostream& os, const UnbracketedCase& c) { return os << c.name; }

class HarmonicModeUnbracketed : public HarmonicModeTest, public ::testing::WithParamInterface<UnbracketedCase>
{
};

TEST_P (HarmonicModeUnbracketed, EveryChangeOutsideADragIsRecordedAtOnce)
{
    auto& fifth = slider (5);
    const auto change = [&] (double value)
    {
        if (GetParam().byKey)
            pressKey (fifth, juce::KeyPress::upKey);
        else
            fifth.setValue (value, juce::sendNotificationSync);
    };

    change (0.25);
    change (0.5);
    EXPECT_EQ (undoNames (undoManager), juce::StringArray ({ "Apply Harmonics", "Apply Harmonics" }));
    EXPECT_EQ (model().getCoefficient (5), fifth.getValue());

    ASSERT_TRUE (controller.undo());
    EXPECT_EQ (fifth.getValue(), model().getCoefficient (5)) << "the slider follows the undo";
}

INSTANTIATE_TEST_SUITE_P (
    Editing,
    HarmonicModeUnbracketed,
    ::testing::Values (UnbracketedCase { "setValue", false }, UnbracketedCase { "arrowKey", true }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST_F (HarmonicModeTest, OddSymmetryHidesTheEvenHarmonicsAndHoldsThemAtZero)
{
    ASSERT_TRUE (controller.isOddSymmetryEnabled());
    for (int i = 0; i < HarmonicMode::numSliders; ++i)
    {
        const bool even = i >= 2 && i % 2 == 0;
        EXPECT_EQ (slider (i).isVisible(), ! even) << "slider " << i;
        EXPECT_EQ (slider (i).getBounds().isEmpty(), even) << "slider " << i;
    }

    // An even amount the model still holds is written back as 0 by any change.
    model().setCoefficient (4, 0.7);
    slider (3).setValue (0.4, juce::sendNotificationSync);
    EXPECT_EQ (model().getCoefficient (4), 0.0);

    model().setCoefficient (4, 0.7);
    setOddSymmetry (false);
    EXPECT_TRUE (slider (4).isVisible());
    EXPECT_EQ (slider (4).getValue(), 0.7) << "shown again with the model's amount";
    EXPECT_FALSE (slider (4).getBounds().isEmpty());

    setOddSymmetry (true);
    EXPECT_FALSE (slider (4).isVisible());
    EXPECT_EQ (slider (4).getValue(), 0.0);
    EXPECT_EQ (model().getCoefficient (4), 0.0) << "the controller zeroes the even harmonics in this mode";
}

struct LayoutCase
{
    const char* name;
    int modeWidth;
    bool oddSymmetry;
    int sliderWidth;
    bool scrolls;
};

std::ostream& operator<< (std::ostream& os, const LayoutCase& c) { return os << c.name; }

class HarmonicModeLayout : public HarmonicModeTest, public ::testing::WithParamInterface<LayoutCase>
{
};

TEST_P (HarmonicModeLayout, SlidersShareTheWidthButNeverGetNarrowerThan24Pixels)
{
    const auto& c = GetParam();
    setOddSymmetry (c.oddSymmetry);
    mode->setSize (c.modeWidth, 96);

    auto& viewport = mode->getViewport();
    auto& container = mode->getSliderContainer();
    const int visible = c.oddSymmetry ? 21 : 41;

    EXPECT_EQ (viewport.getBounds(), juce::Rectangle<int> (1, 1, c.modeWidth - 2, 94));
    EXPECT_EQ (slider (1).getWidth(), c.sliderWidth);
    const int next = c.oddSymmetry ? 3 : 2;
    EXPECT_EQ (slider (next).getX() - slider (1).getX(), c.sliderWidth) << "side by side";
    EXPECT_EQ (container.getWidth(), visible * c.sliderWidth);
    EXPECT_EQ (viewport.getHorizontalScrollBar().isVisible(), c.scrolls);
    EXPECT_EQ (container.getHeight(), c.scrolls ? 94 - 12 : 94) << "a visible scroll bar keeps its own strip";
    EXPECT_EQ (slider (1).getHeight(), container.getHeight());

    viewport.setViewPosition (200, 0);
    EXPECT_EQ (viewport.getViewPositionX(), c.scrolls ? 200 : 0);
}

INSTANTIATE_TEST_SUITE_P (
    Editing,
    HarmonicModeLayout,
    ::testing::Values (LayoutCase { "editorWidth", 514, false, 24, true },
                       LayoutCase { "editorWidthOddSymmetry", 514, true, 24, false },
                       LayoutCase { "wide", 41 * 30 + 2, false, 30, false },
                       LayoutCase { "wideOddSymmetry", 1600, true, 1598 / 21, false }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST_F (HarmonicModeTest, AScrolledRowIsShadedAtTheEndsWhereItContinues)
{
    setOddSymmetry (false);
    for (int i = 0; i < HarmonicMode::numSliders; ++i)
        model().setCoefficient (i, 0.0);
    mode->syncSlidersFromModel();

    const juce::Colour backdrop { 0xff242323 };
    const auto brightness = [&] (int x)
    { return snapshotOver (*mode, backdrop).getPixelAt (x, 40).getBrightness(); };

    // Pixel 3 of the first slider in view against the same pixel of its neighbour, at both ends.
    const auto leftShaded = [&]
    { return brightness (1 + 3) < brightness (1 + 24 + 3) - 0.01f; };
    const auto rightShaded = [&]
    { return brightness (1 + 504 - 24 + 20) < brightness (1 + 504 - 48 + 20) - 0.01f; };

    EXPECT_FALSE (leftShaded()) << "at the start nothing lies to the left";
    EXPECT_TRUE (rightShaded());

    mode->getViewport().setViewPosition (240, 0);
    EXPECT_TRUE (leftShaded());
    EXPECT_TRUE (rightShaded());

    mode->getViewport().setViewPosition (984 - 512, 0);
    EXPECT_TRUE (leftShaded());
}

//==============================================================================
// The name goes as soon as the pointer is off its slider, whether or not the exit event comes.

enum class Leave
{
    outOfTheWindow,
    rowScrolledAwayUnderIt,
    sliderHiddenByOddSymmetry,
    dragReleasedOutside
};

struct LeaveCase
{
    const char* name;
    Leave route;
};

std::ostream& operator<< (std::ostream& os, const LeaveCase& c) { return os << c.name; }

class HarmonicModeLeave : public HarmonicModeTest, public ::testing::WithParamInterface<LeaveCase>
{
};

TEST_P (HarmonicModeLeave, TheBalanceDisplayLetsGoOfASliderThePointerHasLeft)
{
    setOddSymmetry (false);
    auto& eighth = slider (8);
    const juce::Point<float> grip { 10.0f, 30.0f };
    const auto outside = mode->localPointToGlobal (juce::Point<float> (-50.0f, -50.0f));

    pointer = eighth.localPointToGlobal (grip);
    mouse::enter (eighth, grip);
    ASSERT_EQ (balanceText(), "Harmonic 8 Mix");

    test_support::runMessageLoop (3 * HarmonicMode::hoverCheckIntervalMs);
    EXPECT_EQ (balanceText(), "Harmonic 8 Mix") << "kept while the pointer stays on the slider";

    // The pointer leaves by one route; no exit event comes.
    switch (GetParam().route)
    {
        case Leave::outOfTheWindow:
            pointer = outside;
            break;
        case Leave::rowScrolledAwayUnderIt:
            mode->getViewport().setViewPosition (200, 0);
            break;
        case Leave::sliderHiddenByOddSymmetry:
            setOddSymmetry (true);
            break;
        case Leave::dragReleasedOutside:
            mouse::press (eighth, grip);
            pointer = outside;
            mouse::drag (eighth, eighth.getLocalPoint (nullptr, outside));
            test_support::runMessageLoop (3 * HarmonicMode::hoverCheckIntervalMs);
            EXPECT_EQ (balanceText(), "Harmonic 8 Mix") << "the dragged slider holds the pointer until the release";
            mouse::release (eighth, eighth.getLocalPoint (nullptr, outside));
            break;
    }

    EXPECT_TRUE (test_support::runMessageLoopUntil ([this]
                                                    { return balanceText() == "Harmonic Balance"; }));
    EXPECT_FALSE (mode->getBalanceDisplay()->getLabel().isHighlighted());
}

INSTANTIATE_TEST_SUITE_P (
    Editing,
    HarmonicModeLeave,
    ::testing::Values (LeaveCase { "outOfTheWindow", Leave::outOfTheWindow },
                       LeaveCase { "rowScrolledAwayUnderIt", Leave::rowScrolledAwayUnderIt },
                       LeaveCase { "sliderHiddenByOddSymmetry", Leave::sliderHiddenByOddSymmetry },
                       LeaveCase { "dragReleasedOutside", Leave::dragReleasedOutside }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST_F (HarmonicModeTest, TheModeHoldsTheHarmonicsCallbackOnlyWhileActive)
{
    int ownerCalls = 0;
    mode->deactivate();
    EXPECT_EQ (mode->getBalanceDisplay(), nullptr);

    controller.onHarmonicsChanged = [&]
    { ++ownerCalls; };
    mode->activate (controller.captureSnapshot());

    model().setCoefficient (7, 0.6);
    controller.onHarmonicsChanged();
    EXPECT_EQ (slider (7).getValue(), 0.6) << "while active the callback resynchronises the sliders";
    EXPECT_EQ (ownerCalls, 0);

    mode->deactivate();
    controller.onHarmonicsChanged();
    EXPECT_EQ (ownerCalls, 1) << "deactivation gives the owner's callback back";

    setOddSymmetry (false);
    EXPECT_FALSE (slider (4).isVisible()) << "an inactive mode no longer follows the symmetry";
}

//==============================================================================
// Leaving the mode in the middle of a slider drag ends the drag.

class HarmonicModeInterrupted : public HarmonicModeTest, public ::testing::WithParamInterface<InterruptionCase>
{
};

TEST_P (HarmonicModeInterrupted, RecordsTheDragSoFarAndIgnoresWhatIsLeftOfIt)
{
    auto& third = slider (3);
    mouse::press (third, { middleOf (third).x, static_cast<float> (third.getHeight() - 1) });
    mouse::drag (third, middleOf (third));
    const auto dragged = coefficients();

    if (GetParam().interruption == Interruption::modeChange)
    {
        switcher.setEditingMode (EditingMode::Draw);
    }
    else
    {
        mode.reset();
    }

    EXPECT_EQ (undoNames (undoManager), juce::StringArray ({ "Adjust Harmonics" }));

    if (mode.has_value())
    {
        mouse::drag (mode->getSlider (3), { 10.0f, 0.0f });
        mouse::release (mode->getSlider (3), { 10.0f, 0.0f });
        EXPECT_EQ (coefficients(), dragged) << "the rest of the drag edits nothing";
        EXPECT_EQ (undoNames (undoManager).size(), 1);
        EXPECT_EQ (mode->getStatusText(), "");
    }
}

INSTANTIATE_TEST_SUITE_P (
    Editing,
    HarmonicModeInterrupted,
    allInterruptions(),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST_F (HarmonicModeTest, UndoingTheSwitchIntoTheModeMidDragDropsTheDrag)
{
    switcher.setEditingMode (EditingMode::Draw);
    const auto before = coefficients();
    switcher.switchForUser (EditingMode::Harmonic, "Switch to Harmonic Mode");

    auto& third = slider (3);
    mouse::press (third, { middleOf (third).x, static_cast<float> (third.getHeight() - 1) });
    mouse::drag (third, middleOf (third));
    ASSERT_NE (coefficients(), before);

    ASSERT_TRUE (controller.undo());
    EXPECT_EQ (switcher.getEditingMode(), EditingMode::Draw);
    EXPECT_EQ (coefficients(), before);

    mouse::release (third, middleOf (third));
    EXPECT_FALSE (controller.canUndo()) << "nothing of the drag was recorded";
    EXPECT_EQ (undoManager.getRedoDescriptions(), juce::StringArray ({ "Switch to Harmonic Mode" }));
}

//==============================================================================
struct BalanceCase
{
    const char* name;
    int index;
    const char* text;
    bool highlighted;
};

std::ostream& operator<< (std::ostream& os, const BalanceCase& c) { return os << c.name; }

class HarmonicBalance : public ::testing::TestWithParam<BalanceCase>
{
};

TEST_P (HarmonicBalance, NamesTheSliderUnderTheMouse)
{
    const auto& c = GetParam();
    ui_components::HarmonicBalanceDisplay display;
    display.setActiveHarmonic (c.index);
    EXPECT_EQ (display.getLabel().getText(), c.text);
    EXPECT_EQ (display.getLabel().isHighlighted(), c.highlighted);
}

INSTANTIATE_TEST_SUITE_P (
    Editing,
    HarmonicBalance,
    ::testing::Values (BalanceCase { "none", -1, "Harmonic Balance", false },
                       BalanceCase { "wavetable", 0, "Wavetable Mix", true },
                       BalanceCase { "seventh", 7, "Harmonic 7 Mix", true },
                       BalanceCase { "fortieth", 40, "Harmonic 40 Mix", true }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

} // namespace
