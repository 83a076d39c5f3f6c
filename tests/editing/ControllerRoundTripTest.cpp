/*
 * Checks that every controller edit recorded for undo survives a full undo and redo. Each EditCase
 * pairs a setup step, the edit under test and the transaction name the undo manager must show
 * afterwards. Combine runs every case twice, once with the fake coordinator attached and once
 * without, and the name generator adds the matching suffix. The single test runs the setup, clears
 * the history so that only the edit is counted, and captures a snapshot plus the raw base table.
 * It then runs the edit and compares undo and redo against those captures.
 */
#include "ControllerRig.h"

#include "editing/MagicCommandExecutor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

using test_support::ControllerRig;
using test_support::EditingMode;
using test_support::nothing;
using test_support::TransferFunctionController;
using RenderMode = dsp_core::LayeredTransferFunction::RenderMode;
using transfer_function_editor::Services::MagicCommandExecutor;

namespace
{
using Step = test_support::ControllerStep;

struct EditCase
{
    // Printed by PrintTo and used as the test-name stem, so it must be a unique identifier of
    // letters and digits, as gtest requires for parameter names.
    std::string name;
    // Runs before the history is cleared, so anything it records is discarded and never counts as
    // the edit's step.
    Step setup;
    Step edit;
    // Compared with both the undo description after the edit and the redo description after
    // undoing it.
    juce::String transactionName;
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo (const EditCase& c, std::ostream* os) { *os << c.name; }

// Captures the pointer, not a copy, so the text must outlive the step; every caller passes a
// string literal.
Step expression (const char* text)
{
    // A failing ASSERT here returns only from this lambda, not from the test, so the checks that
    // follow still run and report.
    return [text] (ControllerRig& rig)
    { ASSERT_TRUE (rig.controller.applyUnifiedExpression (text).success) << text; };
}

/** A short standard-brush stroke, recorded the way the drawing mode records it. */
void paintStroke (ControllerRig& rig)
{
    // Captured before any paint so that pushStateCommand can record the step as this snapshot
    // against the state after the two points.
    const auto before = rig.controller.captureSnapshot();
    auto& handler = rig.controller.getPaintHandler();
    handler.clearLastIndex();
    handler.paintAt (0.30, 0.9);
    handler.paintAt (0.35, 0.8);
    // Records one step named "Paint Stroke". The round-trip test then checks that its first
    // perform does not repaint.
    rig.controller.pushStateCommand (before, "Paint Stroke");
}

/** A curve with a clear offset, a non-zero centre sample and a peak below 1. */
void offsetCurve (ControllerRig& rig)
{
    // 0.1 + 0.6·tanh(2x) lies strictly between -0.5 and 0.7 for every x. The peak is therefore
    // below 1, which gives Normalize work to do, and the value is 0.1 wherever x is 0, which gives
    // both Remove DC commands an offset.
    rig.fill ([] (double x)
              { return 0.1 + 0.6 * std::tanh (2.0 * x); });
}

/** The spline mode is current with three anchors. */
void splineMode (ControllerRig& rig)
{
    // Written to the field directly rather than through setEditingMode, so onSwitch never fires
    // during setup.
    rig.coordinator.mode = EditingMode::Spline;
    rig.model->setRenderMode (RenderMode::Spline);
    // Three anchors, so that dragAnchor can move the middle one at index 1.
    rig.controller.setSplineAnchors ({ { -1.0, -1.0, false, 0.0 }, { 0.2, 0.5, false, 0.0 }, { 1.0, 1.0, false, 0.0 } }, {});
}

/** Odd symmetry off, even harmonics and an uneven base table: enabling it has something to do. */
Step oddSymmetryOffIn (EditingMode mode)
{
    // The returned step captures the mode by value, so one helper serves the Harmonic, Spline and
    // Draw cases.
    return [mode] (ControllerRig& rig)
    {
        rig.coordinator.mode = mode;
        // A non-zero coefficient at index 2 supplies the even harmonic named above.
        rig.model->setCoefficient (2, 0.3);
        // tanh(2x) + 0.2 is not odd; at x = 0, for example, it gives 0.2 instead of 0.
        rig.fill ([] (double x)
                  { return std::tanh (2.0 * x) + 0.2; });
        // Recorded through the undo path, but the test clears that step before the edit runs.
        rig.controller.setOddSymmetryEnabledWithUndo (false, {});
    };
}

// Adapts an edit that needs only the controller; the function is moved into the step.
Step call (std::function<void (TransferFunctionController&)> edit)
{
    return [edit = std::move (edit)] (ControllerRig& rig)
    { edit (rig.controller); };
}

/** A state far from the initial one in every field that initialisation resets. */
void everythingChanged (ControllerRig& rig)
{
    // The spline mode goes first, and every field below is then moved away from its initial value.
    splineMode (rig);
    offsetCurve (rig);
    rig.model->setCoefficient (0, 0.7);
    rig.model->setCoefficient (5, 0.2);
    rig.model->setNormalizationEnabled (false);
    rig.controller.getGridSnapSettings() = { true, 0.25, 0.125, 0.0625, 0.0625 };
    rig.controller.getBrushSettings().setType (transfer_function_editor::BrushType::Roller);
    rig.controller.setCurrentPresetPath ("/presets/Warm.tfunc");
    rig.controller.setOddSymmetryEnabledWithUndo (false, {});
}

void initialise (ControllerRig& rig)
{
    // The step takes its name from this open transaction, so the "Initialize Preset" expectation
    // holds only if initializePreset's changes land in it.
    rig.undoManager.beginNewTransaction ("Initialize Preset"); // as the processor does
    rig.controller.initializePreset();
}

/** A user's switch from the spline mode to the painting mode, as the coordinator records it. */
void leaveSplineMode (ControllerRig& rig)
{
    // The bake and the mode switch run inside a single executeWithUndo, so they undo as one step
    // named "Switch to Paint Mode".
    rig.controller.executeWithUndo ("Switch to Paint Mode", [&rig]
                                    {
                                        rig.controller.bakeSplineToBase();
                                        rig.coordinator.setEditingMode (EditingMode::Draw); });
}

void dragAnchor (ControllerRig& rig)
{
    // Captured before the drag so the pushed command spans exactly this one anchor change.
    const auto before = rig.controller.captureSnapshot();
    auto anchors = rig.model->getSplineLayer().getAnchors();
    // Moves the middle anchor set by splineMode from y = 0.5 to y = -0.25.
    anchors[1].y = -0.25;
    rig.controller.setSplineAnchors (anchors, {});
    rig.controller.pushStateCommand (before, "Drag Anchor");
}

// The parameter is the case plus a flag that says whether the rig attaches the fake coordinator.
class ControllerRoundTrip : public ::testing::TestWithParam<std::tuple<EditCase, bool>>
{
};

// Every recorded edit: the first perform changes nothing, undo brings back the state before it
// exactly, redo the state after it, and the step carries its name.
TEST_P (ControllerRoundTrip, UndoAndRedoRestoreTheExactSnapshots)
{
    const auto& [c, withCoordinator] = GetParam();
    ControllerRig rig (withCoordinator);
    c.setup (rig);
    // After this point the undo count reflects only what the edit records.
    rig.undoManager.clearUndoHistory();

    const auto before = rig.controller.captureSnapshot();
    // Kept alongside the snapshot because sameBits below can tell -0 from +0, and a double ==
    // comparison cannot.
    const auto tableBefore = rig.table();

    c.edit (rig);

    // A perform that restored the after-snapshot would have left the restore flag set.
    EXPECT_FALSE (rig.controller.isRestoring());
    const auto after = rig.controller.captureSnapshot();
    const auto tableAfter = rig.table();
    // Rejects a case whose setup leaves the edit nothing to change, since the undo and redo checks
    // would then pass without testing anything.
    ASSERT_FALSE (after == before) << "the edit changed nothing";
    // Exactly one step: an edit that recorded nothing, or split itself into two steps, fails here.
    ASSERT_EQ (rig.undoSteps(), 1);
    EXPECT_EQ (rig.undoManager.getUndoDescription(), c.transactionName);

    // Undo must put back the state from before the edit, bit for bit, and leave the same name on
    // the redo side.
    ASSERT_TRUE (rig.controller.undo());
    EXPECT_TRUE (rig.controller.captureSnapshot() == before);
    EXPECT_TRUE (test_support::sameBits (rig.table(), tableBefore));
    EXPECT_EQ (rig.undoManager.getRedoDescription(), c.transactionName);

    ASSERT_TRUE (rig.controller.redo());
    EXPECT_TRUE (rig.controller.captureSnapshot() == after);
    EXPECT_TRUE (test_support::sameBits (rig.table(), tableAfter));
}

// Twenty-six cases, each run with and without a coordinator, make 52 tests named for example
// "InvertWithCoordinator". Cases that pass an empty name expect the controller's default, such as
// "Set Grid Step to 0.1250"; cases that pass their own name expect it unchanged, such as "Snap
// Off".
INSTANTIATE_TEST_SUITE_P (
    Edits,
    ControllerRoundTrip,
    ::testing::Combine (
        ::testing::Values (
            EditCase { "Invert", nothing, test_support::magicCommand (MagicCommandExecutor::invert), "Invert" },
            EditCase { "RemoveDCInstantaneous", offsetCurve, test_support::magicCommand (MagicCommandExecutor::removeDCInstantaneous), "Remove DC (Instantaneous)" },
            EditCase { "RemoveDCSteadyState", offsetCurve, test_support::magicCommand (MagicCommandExecutor::removeDCSteadyState), "Remove DC (Steady State)" },
            EditCase { "Normalize", offsetCurve, test_support::magicCommand (MagicCommandExecutor::normalize), "Normalize" },
            EditCase { "BaseExpression", nothing, expression ("tanh(2x)"), "Apply Unified Expression" },
            EditCase { "HarmonicExpression", nothing, expression ("1/n"), "Apply Unified Expression" },
            EditCase { "BaseAndHarmonicExpression", nothing, expression ("tanh(3x) ; 1/n"), "Apply Unified Expression" },
            EditCase { "ExpressionWithEmptyHarmonicPiece", offsetCurve, expression ("x ; ; n"), "Apply Unified Expression" },
            EditCase { "PaintStroke", nothing, paintStroke, "Paint Stroke" },
            EditCase { "EnableGridSnap", nothing, call ([] (auto& c)
                                                        { c.setGridSnapEnabledWithUndo (true, {}); }),
                       "Enable Grid Snap" },
            EditCase { "DisableGridSnapNamedByCaller", call ([] (auto& c)
                                                             { c.getGridSnapSettings().enabled = true; }),
                       call ([] (auto& c)
                             { c.setGridSnapEnabledWithUndo (false, "Snap Off"); }),
                       "Snap Off" },
            EditCase { "SetGridStep", nothing, call ([] (auto& c)
                                                     { c.setGridStepWithUndo (0.125, {}); }),
                       "Set Grid Step to 0.1250" },
            EditCase { "SetGridStepNamedByCaller", nothing, call ([] (auto& c)
                                                                  { c.setGridStepWithUndo (0.0625, "Set Grid: Ultrafine"); }),
                       "Set Grid: Ultrafine" },
            EditCase { "DisableNormalization", nothing, call ([] (auto& c)
                                                              { c.setNormalizationEnabledWithUndo (false, {}); }),
                       "Disable Normalization" },
            EditCase { "EnableNormalization", call ([] (auto& c)
                                                    { c.getModel().setNormalizationEnabled (false); }),
                       call ([] (auto& c)
                             { c.setNormalizationEnabledWithUndo (true, {}); }),
                       "Enable Normalization" },
            EditCase { "DisableOddSymmetry", nothing, call ([] (auto& c)
                                                            { c.setOddSymmetryEnabledWithUndo (false, {}); }),
                       "Disable Odd Symmetry" },
            EditCase { "EnableOddSymmetryInHarmonicMode", oddSymmetryOffIn (EditingMode::Harmonic), call ([] (auto& c)
                                                                                                          { c.setOddSymmetryEnabledWithUndo (true, {}); }),
                       "Enable Odd Symmetry" },
            EditCase { "EnableOddSymmetryInSplineMode", test_support::then (oddSymmetryOffIn (EditingMode::Spline), splineMode), call ([] (auto& c)
                                                                                                                                       { c.setOddSymmetryEnabledWithUndo (true, {}); }),
                       "Enable Odd Symmetry" },
            EditCase { "EnableOddSymmetryInDrawMode", oddSymmetryOffIn (EditingMode::Draw), call ([] (auto& c)
                                                                                                  { c.setOddSymmetryEnabledWithUndo (true, "Odd On"); }),
                       "Odd On" },
            EditCase { "ZeroEvenHarmonics", call ([] (auto& c)
                                                  { c.getModel().setCoefficient (4, 0.3); }),
                       call ([] (auto& c)
                             { c.zeroEvenHarmonics(); }),
                       "Zero Even Harmonics" },
            EditCase { "ApplyHarmonics", nothing, call ([] (auto& c)
                                                        { c.applyHarmonics ({ 1.0, 0.5, 0.25 }); }),
                       "Apply Harmonics" },
            EditCase { "EnterSplineMode", [] (ControllerRig& rig)
                       { rig.activateSplineModeOnSwitch(); },
                       call ([] (auto& c)
                             { c.enterSplineMode ("Enter Spline Mode"); }),
                       "Enter Spline Mode" },
            EditCase { "FitSplineFromBase", splineMode, [] (ControllerRig& rig)
                       { rig.controller.executeWithUndo ("Fit Spline", [&rig]
                                                         { rig.controller.fitSplineFromBase ({}); }); },
                       "Fit Spline" },
            EditCase { "SetSplineAnchors", splineMode, dragAnchor, "Drag Anchor" },
            EditCase { "BakeSplineToBase", splineMode, leaveSplineMode, "Switch to Paint Mode" },
            EditCase { "InitializePreset", everythingChanged, initialise, "Initialize Preset" }),
        ::testing::Bool()),
    [] (const auto& testInfo)
    { return std::get<0> (testInfo.param).name + (std::get<1> (testInfo.param) ? "WithCoordinator" : "WithoutCoordinator"); });
} // namespace
