// A host recalls a state of the plug-in while its window shows a mode: the mode takes the recalled
// curve, odd symmetry follows the curve's shape, and the next edit changes only what it touches.
#include "editing/SplineModeRig.h"
#include "harness/ComponentSearch.h"
#include "support/MessageLoop.h"
#include "support/TemporaryPresetFolders.h"
#include "ui/editing/HarmonicMode.h"
#include "ui/editing/TransferFunctionPanel.h"
#include "ui/editor/PluginProcessorEditor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace
{
using transfer_function_editor::EditingMode;
using Anchors = std::vector<dsp_core::SplineAnchor>;
using ui_test::samePositions;

/** A prepared processor and its open editor, which a host then hands a state of its own. */
class EditorRecall : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor.prepareToPlay (48000.0, 512);
        editor = std::make_unique<PluginProcessorEditor> (processor);
        panel = ui_test::findFirst<transfer_function_editor::TransferFunctionPanel> (*editor);
        ASSERT_NE (panel, nullptr);
    }

    void TearDown() override { editor.reset(); }

    auto& controller() { return *processor.controller; }
    auto& model() { return processor.transferFunction.getTransferFunction(); }

    /** Clicks the mode's button and waits until the processor keeps the mode (clicks are posted). */
    void show (EditingMode mode)
    {
        const char* buttonNames[] { "drawEditor", "harmonicEditor", "splineEditor", "equationEditor" };
        panel->findButton (buttonNames[static_cast<int> (mode)])->triggerClick();
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&]
                                                        { return processor.editingMode.load() == static_cast<int> (mode); }));
    }

    /** The state another instance writes with the curve that `make` draws, in the given mode. */
    juce::MemoryBlock stateOf (EditingMode mode, const std::function<void (dsp_core::LayeredTransferFunction&)>& make)
    {
        PluginAudioProcessor source (presetFolders.locations());
        auto& curve = source.transferFunction.getTransferFunction();
        make (curve);
        curve.bumpVersion();
        source.editingMode = static_cast<int> (mode);
        juce::MemoryBlock state;
        source.getStateInformation (state);
        return state;
    }

    /** The host hands the state over on the message thread, as a recall from its own menu does, or on a thread of its own. */
    void recall (const juce::MemoryBlock& state, bool fromAHostThread = false)
    {
        const auto restore = [&]
        { processor.setStateInformation (state.getData(), static_cast<int> (state.getSize())); };
        const auto versionBefore = model().getVersion();

        if (fromAHostThread)
            std::thread (restore).join();
        else
            restore();

        // The curve is restored in one message, posted when the host called on its own thread.
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&]
                                                        { return model().getVersion() != versionBefore; }));
        test_support::runMessageLoop (20);
    }

    test_support::TemporaryPresetFolders presetFolders;
    PluginAudioProcessor processor { presetFolders.locations() };
    std::unique_ptr<PluginProcessorEditor> editor;
    transfer_function_editor::TransferFunctionPanel* panel = nullptr;
};

//==============================================================================
struct SplineRecallCase
{
    const char* name;
    bool symmetryBefore;
    Anchors recalled;
    bool symmetryAfter;
    bool fromAHostThread = false;
    friend std::ostream& operator<< (std::ostream& os, const SplineRecallCase& c) { return os << c.name; }
};

class EditorRecallInSplineMode : public EditorRecall, public ::testing::WithParamInterface<SplineRecallCase>
{
};

TEST_P (EditorRecallInSplineMode, TheModeTakesTheRecalledAnchorsAndANudgeMovesOnlyTheSelectedOnes)
{
    const auto& c = GetParam();
    show (EditingMode::Spline);
    controller().setOddSymmetryEnabledWithUndo (c.symmetryBefore, {});
    auto& spline = panel->getCoordinator().getSplineMode();
    ASSERT_FALSE (samePositions (spline.getAnchors(), c.recalled)) << "the mode shows another curve before";

    recall (stateOf (EditingMode::Spline, [&] (dsp_core::LayeredTransferFunction& curve)
                     { curve.getSplineLayer().setAnchors (c.recalled); }),
            c.fromAHostThread);

    EXPECT_EQ (controller().isOddSymmetryEnabled(), c.symmetryAfter);
    EXPECT_FALSE (processor.undoManager.canUndo()) << processor.undoManager.getUndoDescription();
    EXPECT_TRUE (samePositions (model().getSplineLayer().getAnchors(), c.recalled));
    ASSERT_TRUE (samePositions (spline.getAnchors(), c.recalled));

    // The next edit: the anchor at x = -0.5 one step to the right (its twin the other way under symmetry).
    spline.setSelection ({ 1 }, 1);
    ASSERT_TRUE (spline.keyPressed (juce::KeyPress (juce::KeyPress::rightKey)));
    spline.timerCallback();
    EXPECT_EQ (processor.undoManager.getUndoDescription(), "Nudge Anchors");

    auto expected = c.recalled;
    expected[1].x += 0.01;
    if (c.symmetryAfter)
        expected[expected.size() - 2].x -= 0.01;
    EXPECT_TRUE (samePositions (model().getSplineLayer().getAnchors(), expected, 1e-9));
}

INSTANTIATE_TEST_SUITE_P (
    Recalls,
    EditorRecallInSplineMode,
    ::testing::Values (
        SplineRecallCase { "unevenAnchorsWhileSymmetryIsOn", true, { { -1.0, -1.0 }, { -0.5, 0.5 }, { 1.0, 1.0 } }, false },
        SplineRecallCase { "oddAnchorsWhileSymmetryIsOff", false, { { -1.0, -1.0 }, { -0.5, 0.3 }, { 0.5, -0.3 }, { 1.0, 1.0 } }, true },
        SplineRecallCase { "unevenAnchorsWhileSymmetryIsOff", false, { { -1.0, -0.6 }, { -0.5, 0.5 }, { 0.2, 0.1 }, { 1.0, 0.9 } }, false },
        SplineRecallCase { "unevenAnchorsFromAHostThread", true, { { -1.0, -1.0 }, { -0.5, 0.5 }, { 1.0, 1.0 } }, false, true }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

//==============================================================================
struct HarmonicRecallCase
{
    const char* name;
    bool symmetryBefore;
    std::vector<double> recalled; // coefficients 0, 1, 2, ...
    bool symmetryAfter;
    friend std::ostream& operator<< (std::ostream& os, const HarmonicRecallCase& c) { return os << c.name; }
};

class EditorRecallInHarmonicMode : public EditorRecall, public ::testing::WithParamInterface<HarmonicRecallCase>
{
};

TEST_P (EditorRecallInHarmonicMode, TheSlidersShowTheRecalledAmountsAndMovingOneChangesOnlyIt)
{
    const auto& c = GetParam();
    show (EditingMode::Harmonic);
    controller().setOddSymmetryEnabledWithUndo (c.symmetryBefore, {});

    recall (stateOf (EditingMode::Harmonic, [&] (dsp_core::LayeredTransferFunction& curve)
                     {
                         for (size_t k = 0; k < c.recalled.size(); ++k)
                             curve.setCoefficient (static_cast<int> (k), c.recalled[k]); }));

    EXPECT_EQ (controller().isOddSymmetryEnabled(), c.symmetryAfter);
    EXPECT_FALSE (processor.undoManager.canUndo()) << processor.undoManager.getUndoDescription();
    auto& harmonics = panel->getCoordinator().getHarmonicMode();
    EXPECT_EQ (harmonics.getSlider (2).isVisible(), ! c.symmetryAfter);
    for (size_t k = 1; k < c.recalled.size(); k += c.symmetryAfter ? 2 : 1)
        EXPECT_DOUBLE_EQ (harmonics.getSlider (static_cast<int> (k)).getValue(), c.recalled[k]) << "slider " << k;

    // The next edit: harmonic 5, which no case recalls.
    harmonics.getSlider (5).setValue (0.25, juce::sendNotificationSync);
    EXPECT_EQ (processor.undoManager.getUndoDescription(), "Apply Harmonics");

    auto expected = c.recalled;
    expected.resize (dsp_core::LayeredTransferFunction::numCoefficients, 0.0);
    expected[5] = 0.25;
    for (size_t k = 0; k < expected.size(); ++k)
        EXPECT_DOUBLE_EQ (model().getCoefficient (static_cast<int> (k)), expected[k]) << "coefficient " << k;
}

INSTANTIATE_TEST_SUITE_P (
    Recalls,
    EditorRecallInHarmonicMode,
    ::testing::Values (
        HarmonicRecallCase { "anEvenHarmonicWhileSymmetryIsOn", true, { 0.0, 0.7, 0.5 }, false },
        HarmonicRecallCase { "oddHarmonicsWhileSymmetryIsOff", false, { 0.0, 0.6, 0.0, 0.3 }, true },
        HarmonicRecallCase { "anEvenHarmonicWhileSymmetryIsOff", false, { 0.2, 0.4, 0.3, 0.0, 0.1 }, false }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

} // namespace
