#include "ControllerRig.h"

#include "editing/MagicCommandExecutor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

using test_support::ControllerRig;
using transfer_function_editor::Services::MagicCommandExecutor;

namespace
{
using Step = test_support::ControllerStep;

struct EditCase
{
    std::string name;
    Step setup;
    Step edit;
    juce::String transactionName;
};

void PrintTo (const EditCase& c, std::ostream* os) { *os << c.name; }

void nothing (ControllerRig&) {}

Step expression (const char* text)
{
    return [text] (ControllerRig& rig)
    { ASSERT_TRUE (rig.controller.applyUnifiedExpression (text).success) << text; };
}

/** A short standard-brush stroke, recorded the way the drawing mode records it. */
void paintStroke (ControllerRig& rig)
{
    const auto before = rig.controller.captureSnapshot();
    auto& handler = rig.controller.getPaintHandler();
    handler.clearLastIndex();
    handler.paintAt (0.30, 0.9);
    handler.paintAt (0.35, 0.8);
    rig.controller.pushStateCommand (before, "Paint Stroke");
}

/** A curve with a clear offset, a non-zero centre sample and a peak below 1. */
void offsetCurve (ControllerRig& rig)
{
    rig.fill ([] (double x)
              { return 0.1 + 0.6 * std::tanh (2.0 * x); });
}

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
    rig.undoManager.clearUndoHistory();

    const auto before = rig.controller.captureSnapshot();
    const auto tableBefore = rig.table();

    c.edit (rig);

    // A perform that restored the after-snapshot would have left the restore flag set.
    EXPECT_FALSE (rig.controller.isRestoring());
    const auto after = rig.controller.captureSnapshot();
    const auto tableAfter = rig.table();
    ASSERT_FALSE (after == before) << "the edit changed nothing";
    ASSERT_EQ (rig.undoSteps(), 1);
    EXPECT_EQ (rig.undoManager.getUndoDescription(), c.transactionName);

    ASSERT_TRUE (rig.controller.undo());
    EXPECT_TRUE (rig.controller.captureSnapshot() == before);
    EXPECT_TRUE (test_support::sameBits (rig.table(), tableBefore));
    EXPECT_EQ (rig.undoManager.getRedoDescription(), c.transactionName);

    ASSERT_TRUE (rig.controller.redo());
    EXPECT_TRUE (rig.controller.captureSnapshot() == after);
    EXPECT_TRUE (test_support::sameBits (rig.table(), tableAfter));
}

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
            EditCase { "PaintStroke", nothing, paintStroke, "Paint Stroke" }),
        ::testing::Bool()),
    [] (const auto& testInfo)
    { return std::get<0> (testInfo.param).name + (std::get<1> (testInfo.param) ? "WithCoordinator" : "WithoutCoordinator"); });
} // namespace
