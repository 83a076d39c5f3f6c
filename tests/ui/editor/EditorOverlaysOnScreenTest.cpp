#include "ui/editor/PluginProcessorEditor.h"

#include "harness/ComponentSearch.h"
#include "harness/OnScreen.h"
#include "harness/Snapshot.h"
#include "harness/WindowPixels.h"
#include "support/MessageLoop.h"
#include "support/TemporaryPresetFolders.h"
#include "support/Xdo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

// The editor in a real window with something laid over its curve: what the screen shows is read
// back from the X server and set against a full paint of the editor made right after, with no
// message run in between, so both show one state. Under Xvfb (CTest label "display").
namespace
{
using namespace ui_test;
using transfer_function_editor::EditingMode;

/** The button with this name anywhere below root. */
juce::Button* findButton (juce::Component& root, const juce::String& name)
{
    for (auto* button : findAll<juce::Button> (root))
        if (button->getName() == name)
            return button;
    return nullptr;
}

class EditorOverlaysOnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! test_support::hasDisplay())
            return;
        processor.prepareToPlay (48000.0, 512);
        editor = std::make_unique<PluginProcessorEditor> (processor);
        window = std::make_unique<OnScreen> (*editor, juce::Rectangle<int> (100, 100, 518, 647));
        panel = findFirst<transfer_function_editor::TransferFunctionPanel> (*editor);
        play (0.0, 300);
    }

    void TearDown() override
    {
        if (buttonHeld)
            test_support::xdo::release();
        window.reset();
        editor.reset();
    }

    /** Input blocks at a steady peak, one every 10 ms, for about the time given; the editor's timers run meanwhile. */
    void play (double peak, int milliseconds)
    {
        for (int elapsed = 0; elapsed < milliseconds; elapsed += 10)
            feed (peak);
    }

    /** Input whose peaks rise and fall as music does, so the level highlight keeps moving. */
    void playMusic (int milliseconds)
    {
        for (int elapsed = 0; elapsed < milliseconds; elapsed += 10)
            feed (0.2 + 0.7 * std::abs (std::sin (0.037 * elapsed)));
    }

    void feed (double peak)
    {
        juce::AudioBuffer<double> block (2, 480);
        block.clear();
        block.setSample (0, 100, peak);
        processor.inputRingBuffer.write (block);
        test_support::runMessageLoop (10);
    }

    /** Moves the pointer to a point of the editor and waits until the X server has it there. */
    bool movePointerTo (juce::Point<int> editorPoint) { return movePointer (editor->localPointToGlobal (editorPoint)); }

    bool waitFor (const std::function<bool()>& condition) { return runUntilInWindow (*editor, condition); }

    /** Pixels where the window shows something else than a full paint of the editor draws. */
    int pixelsUnlikeAFullPaint()
    {
        const auto shown = shownOnScreen (*editor);
        const auto painted = snapshotOver (*editor, juce::Colours::black);
        if (shown.getBounds() != painted.getBounds())
            return -1;
        return countChangedPixels (shown, painted, {}, 12);
    }

    /** With the overlay open: as it opens, then after the level, the pointer and the help line change under it. */
    void expectFullPaintWhileOpenAndAfterChangesUnderIt (const std::function<void()>& changeThePointer, bool helpLineChanges = true)
    {
        play (0.0, 100);
        EXPECT_EQ (pixelsUnlikeAFullPaint(), 0) << "as it opens";

        playMusic (600);
        EXPECT_EQ (pixelsUnlikeAFullPaint(), 0) << "while the level moves";

        const auto helpLine = findFirst<ui_core::TooltipDisplayPanel> (*editor)->getText();
        changeThePointer();
        playMusic (300);
        if (helpLineChanges)
        {
            EXPECT_NE (findFirst<ui_core::TooltipDisplayPanel> (*editor)->getText(), helpLine) << "the help line changes";
        }
        EXPECT_EQ (pixelsUnlikeAFullPaint(), 0) << "after the pointer and the help line changed";

        play (0.6, 300);
        EXPECT_EQ (pixelsUnlikeAFullPaint(), 0) << "at a steady level";
    }

    test_support::TemporaryPresetFolders presetFolders;
    PluginAudioProcessor processor { presetFolders.locations() };
    std::unique_ptr<PluginProcessorEditor> editor;
    std::unique_ptr<OnScreen> window;
    transfer_function_editor::TransferFunctionPanel* panel = nullptr;
    bool buttonHeld = false;
};

TEST_F (EditorOverlaysOnScreen, TheKnobPanelShowsWhatAFullPaintDraws)
{
    UI_TEST_REQUIRE_DISPLAY();
    auto* readout = findFirst<ui_core::MixerDisplay> (*editor);
    auto* knobs = findFirst<ui_panels::MixerControlsPanel> (*editor);
    ASSERT_TRUE (hoverUntil (*readout, [&]
                             { return knobs->isVisible(); }));

    expectFullPaintWhileOpenAndAfterChangesUnderIt ([&]
                                                    {
                                                        auto& mix = *knobs->getKnobs()[2];
                                                        ASSERT_TRUE (hoverUntil (mix, [&]
                                                                                 { return mix.isMouseOver(); }));
                                                        EXPECT_TRUE (knobs->isVisible()) << "the panel stays while the pointer is on it"; });
}

TEST_F (EditorOverlaysOnScreen, TheSkiGameShowsWhatAFullPaintDraws)
{
    UI_TEST_REQUIRE_DISPLAY();
    auto* logo = findFirst<ui_core::MultiLayerLogoButton> (*editor);
    auto* game = findFirst<transfer_function_editor::TamskSkiGameOverlay> (*editor);
    ASSERT_TRUE (hoverUntil (*logo, [&]
                             { return logo->isOver(); }));
    ASSERT_TRUE (buttonHeld = test_support::xdo::press());
    ASSERT_TRUE (waitFor ([&]
                          { return game->isRunning(); }));

    // The hand holding the logo moves a little; the help line lies outside the game.
    expectFullPaintWhileOpenAndAfterChangesUnderIt ([&]
                                                    { ASSERT_TRUE (movePointerTo (editor->getLocalPoint (logo, logo->getLocalBounds().getCentre()) + juce::Point<int> (3, 2))); },
                                                    false);
    EXPECT_TRUE (game->isRunning());

    ASSERT_TRUE (test_support::xdo::release());
    buttonHeld = false;
    ASSERT_TRUE (waitFor ([&]
                          { return ! game->isRunning(); }));
    EXPECT_EQ (pixelsUnlikeAFullPaint(), 0) << "once the game has gone";
}

TEST_F (EditorOverlaysOnScreen, TheBalanceLineNamingASliderShowsWhatAFullPaintDraws)
{
    UI_TEST_REQUIRE_DISPLAY();
    auto& harmonics = panel->getCoordinator().getHarmonicMode();
    const auto& name = harmonics.getBalanceDisplay()->getLabel();
    ASSERT_TRUE (hoverUntil (harmonics.getSlider (7), [&]
                             { return name.getText() == "Harmonic 7 Mix"; }));

    expectFullPaintWhileOpenAndAfterChangesUnderIt ([&]
                                                    { ASSERT_TRUE (hoverUntil (harmonics.getSlider (9), [&]
                                                                               { return name.getText() == "Harmonic 9 Mix"; })); });
}

TEST_F (EditorOverlaysOnScreen, SplineAnchorsShowWhatAFullPaintDraws)
{
    UI_TEST_REQUIRE_DISPLAY();
    auto& coordinator = panel->getCoordinator();
    findButton (*editor, "splineEditor")->triggerClick();
    ASSERT_TRUE (waitFor ([&]
                          {
                               auto* anchors = panel->getVisualizer().getAnchorCollection();
                               return coordinator.getEditingMode() == EditingMode::Spline && anchors != nullptr && anchors->getNumHandles() > 1; }));
    auto& view = panel->getVisualizer();
    ASSERT_TRUE (movePointerTo (editor->getLocalPoint (&view, juce::Point<int> (150, 100))));

    expectFullPaintWhileOpenAndAfterChangesUnderIt ([&]
                                                    {
                                                        // Across the curve to its middle anchor: the crosshair and the read-out follow.
                                                        auto& middle = view.getAnchorCollection()->getHandle (view.getAnchorCollection()->getNumHandles() / 2);
                                                        ASSERT_TRUE (movePointerTo (editor->getLocalPoint (&middle, middle.getLocalBounds().getCentre()) + juce::Point<int> (0, 20))); });
}

} // namespace
