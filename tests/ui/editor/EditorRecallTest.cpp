// A host recalls a state of the plug-in while its window shows a mode: the mode takes the recalled
// curve, odd symmetry comes back as the project had it (by the curve's shape for a state written
// before the switch was kept), and the next edit changes only what it touches. A project made in
// the editor comes back into a new instance with its switch as set.
#include "editing/SplineModeRig.h"
#include "harness/ComponentSearch.h"
#include "harness/MouseEvents.h"
#include "plugin/ProcessorTestHelpers.h"
#include "presets/PresetFormat.h"
#include "support/MessageLoop.h"
#include "support/TemporaryPresetFolders.h"
#include "ui/editing/HarmonicMode.h"
#include "ui/editing/TransferFunctionPanel.h"
#include "ui/editor/PluginProcessorEditor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace
{
using transfer_function_editor::EditingMode;
using Anchors = std::vector<dsp_core::SplineAnchor>;
using ui_test::samePositions;

/** A prepared processor and its open editor, which a host then hands a state of its own; open to the case tables. */
class EditorRecall : public ::testing::Test
{
public:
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

    /**
        The state another instance writes with the curve that `make` draws, in the given mode, with
        the odd-symmetry switch as saved; none: a state written before the switch was kept.
    */
    juce::MemoryBlock stateOf (EditingMode mode, const std::function<void (dsp_core::LayeredTransferFunction&)>& make, std::optional<bool> symmetry)
    {
        PluginAudioProcessor source (presetFolders.locations());
        source.controller->setOddSymmetryEnabledWithUndo (symmetry.value_or (true), {});
        auto& curve = source.transferFunction.getTransferFunction();
        make (curve);
        curve.bumpVersion();
        source.editingMode = static_cast<int> (mode);
        const auto state = plugin_test::stateOf (source);
        return symmetry.has_value() ? state : plugin_test::withOddSymmetrySwitch (state, std::nullopt);
    }

    /** Turns the switch with its button (clicks are posted), unless it already shows the value. */
    void setSymmetry (bool enabled)
    {
        if (controller().isOddSymmetryEnabled() == enabled)
            return;
        panel->findButton ("oddSymmetry")->triggerClick();
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&]
                                                        { return controller().isOddSymmetryEnabled() == enabled; }));
    }

    /** Moves a slider of the harmonic mode, as a drag that ends there does. */
    void setHarmonic (int index, double amount)
    {
        show (EditingMode::Harmonic);
        panel->getCoordinator().getHarmonicMode().getSlider (index).setValue (amount, juce::sendNotificationSync);
    }

    /** Types the text into the equation mode and presses Return. */
    void applyEquation (const juce::String& text)
    {
        show (EditingMode::Equation);
        auto& input = panel->getCoordinator().getEquationMode().getEditor();
        input.setText (text, false);
        ASSERT_TRUE (ui_test::pressKey (input, juce::KeyPress::returnKey));
    }

    /** Loads a preset file of the curve, as the preset menu does, and waits until it is in. */
    void loadPreset (double (*curve) (double))
    {
        std::vector<double> table (16384);
        for (size_t i = 0; i < table.size(); ++i)
            table[i] = curve (-1.0 + 2.0 * static_cast<double> (i) / 16383.0);
        const auto bytes = Service::serializePreset (table, 16384).data;
        const auto file = processor.presetManager->getUserPresetsFolder().getChildFile ("Made.tfunc");
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        ASSERT_TRUE (processor.presetManager->loadPreset (file));
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&]
                                                        { return controller().getCurrentPresetPath() == file.getFullPathName(); }));
        test_support::runMessageLoop (20);
    }

    /** A stroke's result in the painting mode: the curve, recorded as one step. */
    void paint (double (*curve) (double))
    {
        show (EditingMode::Draw);
        controller().executeWithUndo ("Paint Stroke", [&]
                                      { plugin_test::drawCurve (model(), curve); });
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
    std::optional<bool> symmetrySaved; // none: written before the state kept the switch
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

    recall (stateOf (
                EditingMode::Spline, [&] (dsp_core::LayeredTransferFunction& curve)
                { curve.getSplineLayer().setAnchors (c.recalled); },
                c.symmetrySaved),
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
        SplineRecallCase { "unevenAnchorsSavedOffWhileSymmetryIsOn", true, { { -1.0, -1.0 }, { -0.5, 0.5 }, { 1.0, 1.0 } }, false, false },
        SplineRecallCase { "oddAnchorsSavedOnWhileSymmetryIsOff", false, { { -1.0, -1.0 }, { -0.5, 0.3 }, { 0.5, -0.3 }, { 1.0, 1.0 } }, true, true },
        SplineRecallCase { "mirroredAnchorsSavedOffWhileSymmetryIsOn", true, { { -1.0, -1.0 }, { -0.5, 0.25 }, { 0.5, -0.25 }, { 1.0, 1.0 } }, false, false },
        SplineRecallCase { "unevenAnchorsSavedOffWhileSymmetryIsOff", false, { { -1.0, -0.6 }, { -0.5, 0.5 }, { 0.2, 0.1 }, { 1.0, 0.9 } }, false, false },
        SplineRecallCase { "unevenAnchorsFromAHostThread", true, { { -1.0, -1.0 }, { -0.5, 0.5 }, { 1.0, 1.0 } }, false, false, true },
        SplineRecallCase { "unevenAnchorsWrittenBefore", true, { { -1.0, -1.0 }, { -0.5, 0.5 }, { 1.0, 1.0 } }, std::nullopt, false },
        SplineRecallCase { "oddAnchorsWrittenBefore", false, { { -1.0, -1.0 }, { -0.5, 0.3 }, { 0.5, -0.3 }, { 1.0, 1.0 } }, std::nullopt, true }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

//==============================================================================
struct HarmonicRecallCase
{
    const char* name;
    bool symmetryBefore;
    std::vector<double> recalled; // coefficients 0, 1, 2, ...
    std::optional<bool> symmetrySaved; // none: written before the state kept the switch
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

    recall (stateOf (
        EditingMode::Harmonic, [&] (dsp_core::LayeredTransferFunction& curve)
        {
            for (size_t k = 0; k < c.recalled.size(); ++k)
                curve.setCoefficient (static_cast<int> (k), c.recalled[k]); },
        c.symmetrySaved));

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
        HarmonicRecallCase { "anEvenHarmonicSavedOffWhileSymmetryIsOn", true, { 0.0, 0.7, 0.5 }, false, false },
        HarmonicRecallCase { "oddHarmonicsSavedOnWhileSymmetryIsOff", false, { 0.0, 0.6, 0.0, 0.3 }, true, true },
        HarmonicRecallCase { "oddHarmonicsSavedOffWhileSymmetryIsOn", true, { 0.0, 0.6, 0.0, 0.3 }, false, false },
        HarmonicRecallCase { "anEvenHarmonicSavedOffWhileSymmetryIsOff", false, { 0.2, 0.4, 0.3, 0.0, 0.1 }, false, false },
        HarmonicRecallCase { "anEvenHarmonicWrittenBefore", true, { 0.0, 0.7, 0.5 }, std::nullopt, false },
        HarmonicRecallCase { "oddHarmonicsWrittenBefore", false, { 0.0, 0.6, 0.0, 0.3 }, std::nullopt, true }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

//==============================================================================
// The paths by which a project made in the editor came back with its switch as the curve's shape
// suggested: the state holds the switch, so each comes back as set. Saved, then restored into a new
// instance whose editor opens afterwards (or recalled while its window is open): the switch is as
// set, the modes' activation changes nothing, and nothing of the project held before remains.
struct ProjectCase
{
    const char* name;
    std::function<void (EditorRecall&)> make; // in the fixture's editor
    bool switchInTheState; // false: the state as written before the switch was kept
    bool symmetryAfter;
    std::function<juce::MemoryBlock (EditorRecall&)> heldBefore = {}; // recalled over this, window open
    friend std::ostream& operator<< (std::ostream& os, const ProjectCase& c) { return os << c.name; }
};

class ProjectMadeInTheEditor : public EditorRecall, public ::testing::WithParamInterface<ProjectCase>
{
};

TEST_P (ProjectMadeInTheEditor, ComesBackWithItsSwitchAndActivationChangesNothing)
{
    const auto& c = GetParam();
    c.make (*this);
    test_support::runMessageLoop (20);
    const auto made = plugin_test::stateOf (processor);
    const auto saved = c.switchInTheState ? made : plugin_test::withOddSymmetrySwitch (made, std::nullopt);

    PluginAudioProcessor target (presetFolders.locations());
    std::unique_ptr<PluginProcessorEditor> targetEditor;
    const auto restore = [&]
    { target.setStateInformation (saved.getData(), static_cast<int> (saved.getSize())); };

    if (c.heldBefore)
    {
        const auto held = c.heldBefore (*this);
        target.setStateInformation (held.getData(), static_cast<int> (held.getSize()));
        targetEditor = std::make_unique<PluginProcessorEditor> (target);
        restore();
    }
    else
    {
        restore();
        targetEditor = std::make_unique<PluginProcessorEditor> (target);
    }
    test_support::runMessageLoop (50);

    EXPECT_EQ (target.controller->isOddSymmetryEnabled(), c.symmetryAfter);
    EXPECT_FALSE (target.undoManager.canUndo()) << target.undoManager.getUndoDescription();

    EXPECT_TRUE (plugin_test::stateOf (target) == plugin_test::withOddSymmetrySwitch (saved, c.symmetryAfter))
        << "the project as it was made, with the editor open";

    targetEditor.reset();
}

double unevenCurve (double x) { return 0.6 * x + 0.3 * x * x; }
double presetCurve (double x) { return std::tanh (3.0 * x) + 0.1; }

void path1EquationThenHarmonicThree (EditorRecall& t)
{
    t.applyEquation ("sin(3*x)");
    t.setHarmonic (3, 0.3);
    t.show (EditingMode::Equation);
}

/** In the harmonic mode the switch turned off and on again, a slider raised, then another mode. */
std::function<void (EditorRecall&)> path2 (int slider, EditingMode into)
{
    return [slider, into] (EditorRecall& t)
    {
        t.setSymmetry (false);
        t.setSymmetry (true);
        t.setHarmonic (slider, 0.5);
        t.show (into);
    };
}

void path3PresetSwitchedOnThenHarmonicThreeIntoDraw (EditorRecall& t)
{
    t.loadPreset (presetCurve);
    t.setSymmetry (true);
    t.setHarmonic (3, 0.3);
    t.show (EditingMode::Draw);
}

void path4UnevenDrawingThenSplineSwitchedOn (EditorRecall& t)
{
    t.setSymmetry (false);
    t.paint (unevenCurve);
    t.show (EditingMode::Spline);
    t.setSymmetry (true);
}

const Anchors steepOddAnchors { { -1.0, -0.2 }, { -0.8, -0.95 }, { -0.5, -0.3 }, { -0.2, -0.9 }, { -0.05, -0.04 }, { 0.0, 0.0 }, { 0.05, 0.04 }, { 0.2, 0.9 }, { 0.5, 0.3 }, { 0.8, 0.95 }, { 1.0, 0.2 } };

void path5SteepOddAnchorsIntoDraw (EditorRecall& t)
{
    t.recall (t.stateOf (
        EditingMode::Spline, [] (dsp_core::LayeredTransferFunction& curve)
        { curve.getSplineLayer().setAnchors (steepOddAnchors); },
        true));
    t.show (EditingMode::Draw);
}

/** Another project: uneven anchors in the spline mode, the switch off. */
juce::MemoryBlock otherSplineProject (EditorRecall& t)
{
    return t.stateOf (
        EditingMode::Spline, [] (dsp_core::LayeredTransferFunction& curve)
        { curve.getSplineLayer().setAnchors ({ { -1.0, -1.0 }, { -0.5, 0.5 }, { 1.0, 1.0 } }); },
        false);
}

INSTANTIATE_TEST_SUITE_P (
    Paths,
    ProjectMadeInTheEditor,
    ::testing::Values (
        ProjectCase { "path1", path1EquationThenHarmonicThree, true, true },
        ProjectCase { "path2BaseWeightIntoDraw", path2 (0, EditingMode::Draw), true, true },
        ProjectCase { "path2HarmonicThreeIntoSpline", path2 (3, EditingMode::Spline), true, true },
        ProjectCase { "path3", path3PresetSwitchedOnThenHarmonicThreeIntoDraw, true, true },
        ProjectCase { "path4", path4UnevenDrawingThenSplineSwitchedOn, true, true },
        ProjectCase { "path5", path5SteepOddAnchorsIntoDraw, true, true },
        ProjectCase { "path6", [] (EditorRecall&) {}, true, true, otherSplineProject },
        ProjectCase { "theDefaultCurveSwitchedOff", [] (EditorRecall& test)
                      { test.setSymmetry (false); },
                      true,
                      false },
        // Written before the switch was kept: the curve that is heard tells.
        ProjectCase { "path1WrittenBefore", path1EquationThenHarmonicThree, false, true },
        ProjectCase { "path4WrittenBefore", path4UnevenDrawingThenSplineSwitchedOn, false, true },
        ProjectCase { "path5WrittenBefore", path5SteepOddAnchorsIntoDraw, false, true },
        ProjectCase { "path6WrittenBefore", [] (EditorRecall&) {}, false, true, otherSplineProject },
        ProjectCase { "anUnevenDrawingWrittenBefore", [] (EditorRecall& test)
                      {
                          test.setSymmetry (false);
                          test.paint (unevenCurve); },
                      false,
                      false }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

} // namespace
