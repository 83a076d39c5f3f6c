/*
 * Tests the four magic commands run through MagicCommandExecutor on the controller rig. Each
 * command rewrites the base table exactly, records one step under its own name and leaves the
 * harmonics and spline anchors alone. When a result would overflow, the command writes and records
 * nothing and returns a refusal message; huge inputs whose results stay finite still run. The
 * fixture fills an offset, asymmetric curve and keeps a copy as start.
 */
#include "ControllerRig.h"

#include "editing/MagicCommandExecutor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>

using test_support::ControllerRig;
using transfer_function_editor::Services::MagicCommandExecutor;

namespace
{
constexpr int n = ControllerRig::n;

class MagicCommands : public ::testing::Test
{
protected:
    MagicCommands()
    {
        // At x = 0 the curve is 0.2 and elsewhere it is skewed by sin(3x)·|x|, so it carries a DC
        // offset and is not symmetric.
        rig.fill ([] (double x)
                  { return 0.2 + 0.5 * std::sin (3.0 * x) * std::abs (x); });
        start = rig.table();
    }

    ControllerRig rig;
    MagicCommandExecutor executor { rig.controller };
    std::vector<double> start;
};

TEST_F (MagicCommands, InvertTwiceRestoresEverySampleInTwoSteps)
{
    // Negation is exact, so each sample must equal -start exactly.
    executor.executeCommand (MagicCommandExecutor::invert);
    for (int i = 0; i < n; ++i)
        ASSERT_EQ (rig.at (i), -start[static_cast<size_t> (i)]);

    executor.executeCommand (MagicCommandExecutor::invert);

    // Negating twice restores every bit, including the sign of any zero, in two separate "Invert"
    // steps.
    EXPECT_TRUE (test_support::sameBits (rig.table(), start));
    EXPECT_EQ (rig.undoManager.getUndoDescriptions(), juce::StringArray ({ "Invert", "Invert" }));
}

TEST_F (MagicCommands, RemoveDCInstantaneousSubtractsTheFirstSampleOfTheUpperHalf)
{
    // The sample at n / 2 is the one subtracted from every sample.
    const double centreValue = start[n / 2];
    executor.executeCommand (MagicCommandExecutor::removeDCInstantaneous);

    for (int i = 0; i < n; ++i)
        ASSERT_EQ (rig.at (i), start[static_cast<size_t> (i)] - centreValue);
    // v - v is exactly +0.0 at the centre.
    EXPECT_EQ (rig.at (n / 2), 0.0);
    EXPECT_EQ (rig.undoManager.getUndoDescription(), "Remove DC (Instantaneous)");
}

TEST_F (MagicCommands, RemoveDCSteadyStateSubtractsTheMean)
{
    executor.executeCommand (MagicCommandExecutor::removeDCSteadyState);

    double mean = 0.0;
    for (const double s : rig.table())
        mean += s / n;
    // After the command the mean is zero to within rounding.
    EXPECT_NEAR (mean, 0.0, 1e-15);
    // A single constant is subtracted, so both ends shift by the same amount.
    EXPECT_DOUBLE_EQ (start[0] - rig.at (0), start[n - 1] - rig.at (n - 1));
    EXPECT_EQ (rig.undoManager.getUndoDescription(), "Remove DC (Steady State)");
}

TEST_F (MagicCommands, NormalizeScalesThePeakToOne)
{
    rig.fill ([] (double x)
              { return 0.4 * std::sin (2.0 * x); });
    // Every other sample has |0.4·sin(2x)| ≤ 0.4, so this -0.5 is the peak. The scale factor is
    // therefore 1 / 0.5 = 2, and multiplying by 2 is exact.
    rig.model->setBaseLayerValue (5, -0.5); // the peak, on the negative side
    start = rig.table();

    executor.executeCommand (MagicCommandExecutor::normalize);

    for (int i = 0; i < n; ++i)
        ASSERT_EQ (rig.at (i), start[static_cast<size_t> (i)] * 2.0);
    EXPECT_EQ (rig.at (5), -1.0);
    EXPECT_EQ (rig.undoManager.getUndoDescription(), "Normalize");
}

TEST_F (MagicCommands, LeaveHarmonicsAndSplineAlone)
{
    rig.model->setCoefficient (4, 0.25);
    const std::vector<dsp_core::SplineAnchor> anchors { { -1.0, -1.0, false, 1.0 }, { 1.0, 1.0, false, 1.0 } };
    rig.model->getSplineLayer().setAnchors (anchors);

    // Ids 1 to 4 cover the four commands, each recorded as its own step.
    for (int id = 1; id <= 4; ++id)
        executor.executeCommand (id);

    EXPECT_EQ (rig.undoSteps(), 4);
    EXPECT_EQ (rig.model->getCoefficient (4), 0.25);
    EXPECT_EQ (rig.model->getSplineLayer().getAnchors(), anchors);
}

// A table whose command result would overflow: the command is refused instead of filling the table with infinities or NaN.
struct OverflowCase
{
    const char* name;
    std::function<double (double x)> curve;
    int command;
    // The command name that opens the expected refusal message.
    const char* refusal;
    friend std::ostream& operator<< (std::ostream& os, const OverflowCase& c) { return os << c.name; }
};

class MagicCommandOverflow : public ::testing::TestWithParam<OverflowCase>
{
};

TEST_P (MagicCommandOverflow, WritesAndRecordsNothingAndSaysWhy)
{
    const auto& c = GetParam();
    ControllerRig rig;
    rig.fill (c.curve);
    const auto start = rig.table();
    const auto version = rig.model->getVersion();

    // executeCommand returns the refusal text; an empty string means the command ran.
    const auto refusal = MagicCommandExecutor (rig.controller).executeCommand (c.command);

    EXPECT_EQ (refusal, juce::String (c.refusal) + " was not applied: the curve's values are too large for it.");
    EXPECT_TRUE (test_support::sameBits (rig.table(), start));
    // An unchanged version shows the table was never written, not written and then restored.
    EXPECT_EQ (rig.model->getVersion(), version) << "not a single write";
    EXPECT_EQ (rig.undoSteps(), 0);

    // The table still equals itself, so a stroke that paints nothing records nothing.
    rig.controller.pushStateCommand (rig.controller.captureSnapshot(), "Paint Stroke");
    EXPECT_EQ (rig.undoSteps(), 0);
}

// Two of these sum to about 2e308, past the largest double of about 1.8e308.
constexpr double huge = 1e308;
constexpr double infinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P (
    Commands,
    MagicCommandOverflow,
    ::testing::Values (OverflowCase { "steadyStateSumOfHugeValues", [] (double)
                                      { return huge; },
                                      MagicCommandExecutor::removeDCSteadyState,
                                      "Remove DC (Steady State)" },
                       OverflowCase { "steadyStateOfAnExponential", [] (double x)
                                      { return std::exp (709.0 * x); },
                                      MagicCommandExecutor::removeDCSteadyState,
                                      "Remove DC (Steady State)" },
                       OverflowCase { "instantaneousAcrossTheCentre", [] (double x)
                                      { return x < 0.0 ? huge : -huge; },
                                      MagicCommandExecutor::removeDCInstantaneous,
                                      "Remove DC (Instantaneous)" },
                       OverflowCase { "normalizeOfAnInfinity", [] (double x)
                                      { return x > 0.99 ? infinity : x; },
                                      MagicCommandExecutor::normalize,
                                      "Normalize" }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

// Negating ±1e308 stays finite, and dividing by a peak of 1e308 gives ±1, so neither command
// refuses.
TEST (MagicCommandHugeValues, CommandsWithFiniteResultsStillRun)
{
    ControllerRig rig;
    rig.fill ([] (double x)
              { return x < 0.0 ? -huge : huge; });

    MagicCommandExecutor executor (rig.controller);
    EXPECT_EQ (executor.executeCommand (MagicCommandExecutor::invert), "");
    EXPECT_EQ (executor.executeCommand (MagicCommandExecutor::normalize), "");
    EXPECT_EQ (rig.undoManager.getUndoDescriptions(), juce::StringArray ({ "Normalize", "Invert" }));
    // The first sample goes from -huge to huge after Invert and to 1 after Normalize; the last
    // goes to -1.
    EXPECT_NEAR (rig.at (0), 1.0, 1e-12);
    EXPECT_NEAR (rig.at (n - 1), -1.0, 1e-12);
}
} // namespace
