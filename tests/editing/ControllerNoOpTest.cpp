/*
 * Parameterised checks that edits which change nothing leave no trace. Each case runs its setup,
 * clears the history and attaches the log. It then snapshots the controller and table, applies its
 * edit, and requires no undo step, no callback, an equal snapshot and a bit-identical table. The
 * cases also show the rig's starting values, such as a grid step of 0.25, snapping off, and
 * normalisation and odd symmetry on. A separate test shows that re-applying the same expression
 * records nothing but still fires the harmonics callback.
 */
#include "ControllerRig.h"

#include "editing/MagicCommandExecutor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

using test_support::ControllerRig;
using test_support::nothing;
using transfer_function_editor::Services::MagicCommandExecutor;

namespace
{
using Step = test_support::ControllerStep;

// setup prepares the rig before history is cleared; edit is the call that must leave no trace.
struct NoOpCase
{
    std::string name;
    Step setup;
    Step edit;
};

void PrintTo (const NoOpCase& c, std::ostream* os) { *os << c.name; }

// The failure is checked inside the step, so a case fails if the expression unexpectedly compiles.
Step failingExpression (const char* text)
{
    return [text] (ControllerRig& rig)
    { EXPECT_FALSE (rig.controller.applyUnifiedExpression (text).success) << text; };
}

// The function is moved into the step, which fills the rig's table with it.
Step curve (std::function<double (double)> f)
{
    return [f = std::move (f)] (ControllerRig& rig)
    { rig.fill (f); };
}

/** tanh(2x) with its centre sample set to the given zero (inverting an odd curve leaves -0 there). */
Step centreSetTo (double zero)
{
    return [zero] (ControllerRig& rig)
    {
        rig.fill ([] (double x)
                  { return std::tanh (2.0 * x); });
        rig.model->setBaseLayerValue (ControllerRig::centre, zero);
    };
}

/** Alternating +0.5 and -0.5: every partial sum is exact, so the mean is exactly 0. */
void zeroMean (ControllerRig& rig)
{
    // Even indices get 0.5 and odd get -0.5, so the mean is exactly 0 and steady-state DC removal
    // has nothing to remove.
    for (int i = 0; i < ControllerRig::n; ++i)
        rig.model->setBaseLayerValue (i, i % 2 == 0 ? 0.5 : -0.5);
}

// Scaling this peak by its reciprocal gives 0.9999999999999999, so a second pass would rescale.
constexpr double roundingPeak = 1.9896196208960126;

class ControllerNoOp : public ::testing::TestWithParam<NoOpCase>
{
};

TEST_P (ControllerNoOp, RecordsNothingAndCallsNoCallback)
{
    const auto& c = GetParam();
    ControllerRig rig;
    c.setup (rig);
    // Clearing after setup keeps setup's own recorded steps from counting against the edit.
    rig.undoManager.clearUndoHistory();
    rig.log.attach (rig.controller);

    const auto before = rig.controller.captureSnapshot();
    const auto tableBefore = rig.table();

    c.edit (rig);

    EXPECT_EQ (rig.undoSteps(), 0);
    // gtest evaluates the streamed message only on failure, so front() is reached only when the
    // log is non-empty.
    EXPECT_TRUE (rig.log.events.empty()) << "first callback: " << rig.log.events.front();
    EXPECT_TRUE (rig.controller.captureSnapshot() == before);
    EXPECT_TRUE (test_support::sameBits (rig.table(), tableBefore));
}

// x·|x| already peaks at 1, an all-zero or 5e-11-scale curve is not normalised, and a grid step of
// 0.25 + 5e-10 counts as the current 0.25.
INSTANTIATE_TEST_SUITE_P (
    Edits,
    ControllerNoOp,
    ::testing::Values (
        NoOpCase { "ExpressionThatFailsToCompile", nothing, failingExpression ("tanh(2y)") },
        NoOpCase { "EmptyExpression", nothing, failingExpression ("  ") },
        NoOpCase { "RemoveDCInstantaneousWithZeroCentre", centreSetTo (0.0), test_support::magicCommand (MagicCommandExecutor::removeDCInstantaneous) },
        NoOpCase { "RemoveDCInstantaneousWithNegativeZeroCentre", centreSetTo (-0.0), test_support::magicCommand (MagicCommandExecutor::removeDCInstantaneous) },
        NoOpCase { "RemoveDCSteadyStateWithZeroMean", zeroMean, test_support::magicCommand (MagicCommandExecutor::removeDCSteadyState) },
        NoOpCase { "NormalizeWithPeakOne", curve ([] (double x)
                                                  { return x * std::abs (x); }),
                   test_support::magicCommand (MagicCommandExecutor::normalize) },
        NoOpCase { "NormalizeAllZero", curve ([] (double)
                                              { return 0.0; }),
                   test_support::magicCommand (MagicCommandExecutor::normalize) },
        NoOpCase { "NormalizeBelowTheFloor", curve ([] (double x)
                                                    { return 5e-11 * x; }),
                   test_support::magicCommand (MagicCommandExecutor::normalize) },
        NoOpCase { "SecondNormalize", test_support::then (curve ([] (double x)
                                                                 { return roundingPeak * x; }),
                                                          test_support::magicCommand (MagicCommandExecutor::normalize)),
                   test_support::magicCommand (MagicCommandExecutor::normalize) },
        NoOpCase { "SameGridSnap", nothing, [] (ControllerRig& rig)
                   { rig.controller.setGridSnapEnabledWithUndo (false, {}); } },
        NoOpCase { "SameGridStep", nothing, [] (ControllerRig& rig)
                   { rig.controller.setGridStepWithUndo (0.25, {}); } },
        NoOpCase { "GridStepWithinRounding", nothing, [] (ControllerRig& rig)
                   { rig.controller.setGridStepWithUndo (0.25 + 5e-10, {}); } },
        NoOpCase { "GridStepNotANumber", nothing, [] (ControllerRig& rig)
                   { rig.controller.setGridStepWithUndo (std::nan (""), {}); } },
        NoOpCase { "SameNormalization", nothing, [] (ControllerRig& rig)
                   { rig.controller.setNormalizationEnabledWithUndo (true, {}); } },
        NoOpCase { "SameOddSymmetry", nothing, [] (ControllerRig& rig)
                   { rig.controller.setOddSymmetryEnabledWithUndo (true, {}); } },
        NoOpCase { "ZeroEvenHarmonicsAlreadyZero", nothing, [] (ControllerRig& rig)
                   { rig.controller.zeroEvenHarmonics(); } },
        NoOpCase { "EnterSplineModeAgain", [] (ControllerRig& rig)
                   { rig.model->setRenderMode (dsp_core::LayeredTransferFunction::RenderMode::Spline); },
                   [] (ControllerRig& rig)
                   { rig.controller.enterSplineMode ("Enter Spline Mode"); } },
        NoOpCase { "InitializeTheInitialState", nothing, [] (ControllerRig& rig)
                   { rig.controller.initializePreset(); } },
        NoOpCase { "UnknownMenuIds", nothing, [] (ControllerRig& rig)
                   {
                       // Menu ids 0 and 5 are not commands, so executing them must do nothing.
                       MagicCommandExecutor executor (rig.controller);
                       executor.executeCommand (0);
                       executor.executeCommand (5); } }),
    [] (const auto& testInfo)
    { return testInfo.param.name; });

// The first application is recorded normally; the second, identical one must add no step.
TEST (ControllerNoOp, SameExpressionAgainRecordsNothingButStillRefreshesTheHarmonics)
{
    ControllerRig rig;
    ASSERT_TRUE (rig.controller.applyUnifiedExpression ("tanh(2x) ; 1/n").success);
    const int steps = rig.undoSteps();
    rig.log.attach (rig.controller);

    ASSERT_TRUE (rig.controller.applyUnifiedExpression ("tanh(2x) ; 1/n").success);

    EXPECT_EQ (rig.undoSteps(), steps);
    // The only trace the repeat leaves is one "harmonics" event.
    EXPECT_EQ (rig.log.events, std::vector<std::string> { "harmonics" });
}
} // namespace
