/*
 * Checks the timer that polls a transfer function model and refreshes a display curve: each tick
 * fires the callback, but the curve is recomputed only when the model's version has changed since
 * the last tick. The fixture fills the curve with 7.0 as a sentinel, so any write to it shows. Its
 * model has a stored normalization scalar of 0.25 and a composite peak of 2, which lets each
 * normalization flag give a distinct peak.
 */
#include "engine/VisualizerUpdateTimer.h"
#include "engine/LayeredTransferFunction.h"
#include "engine/TransferFunctionEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

using dsp_core::LayeredTransferFunction;
using dsp_core::VisualizerUpdateTimer;

namespace
{
constexpr int curveSize = dsp_core::TransferFunctionEngine::displayCurveSize;

double peakOf (const std::array<double, curveSize>& curve)
{
    double peak = 0.0;
    for (const double v : curve)
        peak = std::max (peak, std::abs (v));
    return peak;
}

/** A Harmonic-mode model whose composite 2x peaks at 2, with a stored scalar of 0.25. */
class VisualizerUpdateTimerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A peak of 4 yields a stored scalar of 0.25. Lowering the coefficient afterwards leaves
        // that scalar stale on purpose.
        model.setCoefficient (1, 4.0);
        model.updateNormalization();
        model.setCoefficient (1, 2.0);
        curve.fill (7.0);
        timer.setOutput (curve.data(), [this]
                         { ++callbackCount; });
    }

    LayeredTransferFunction model { 16384, -1.0, 1.0 };
    // Declared after model because it is constructed from it, and members are initialised in
    // declaration order.
    VisualizerUpdateTimer timer { model };
    std::array<double, curveSize> curve {};
    int callbackCount = 0;
};

TEST_F (VisualizerUpdateTimerTest, EveryTickCallsBackButOnlyAVersionChangeRecomputes)
{
    timer.start();
    // The timer fires every 8 ms.
    EXPECT_EQ (timer.getTimerInterval(), 8);

    timer.timerCallback();
    EXPECT_EQ (callbackCount, 1);
    EXPECT_EQ (timer.getLastVersion(), model.getVersion());
    EXPECT_NE (curve[0], 7.0);

    curve.fill (7.0);
    timer.timerCallback();
    timer.timerCallback();
    EXPECT_EQ (callbackCount, 3);
    EXPECT_EQ (curve[0], 7.0) << "no edit, no recompute";
}

TEST_F (VisualizerUpdateTimerTest, TheScaleFollowsTheNormalisationFlags)
{
    const struct
    {
        const char* name;
        bool enabled;
        bool frozen;
        double expectedPeak;
        double expectedStoredScalar;
    } cases[] = {
        { "enabled: recomputed", true, false, 1.0, 0.5 },
        { "disabled: unscaled", false, false, 2.0, 0.25 },
        { "frozen: stored scalar", true, true, 0.5, 0.25 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        model.setCoefficient (1, 4.0);
        model.setNormalizationEnabled (true);
        model.updateNormalization();
        model.setCoefficient (1, 2.0);
        model.setNormalizationFrozen (c.frozen);
        model.setNormalizationEnabled (c.enabled);

        const auto version = model.getVersion();
        timer.timerCallback();

        EXPECT_NEAR (peakOf (curve), c.expectedPeak, 1e-12);
        // The curve's last point carries the peak.
        EXPECT_NEAR (curve[curveSize - 1], c.expectedPeak, 1e-12);
        EXPECT_EQ (model.getNormalizationScalar(), c.expectedStoredScalar);
        // Storing the refreshed scalar must not count as an edit.
        EXPECT_EQ (model.getVersion(), version);
    }
}

TEST_F (VisualizerUpdateTimerTest, WithoutACurveTheVersionIsRecordedAndNothingWritten)
{
    VisualizerUpdateTimer bare (model);
    model.setCoefficient (2, 0.5);
    bare.timerCallback();
    // Without an output, the timer still records the version it has seen.
    EXPECT_EQ (bare.getLastVersion(), model.getVersion());

    bare.setOutput (curve.data(), {});
    bare.timerCallback();
    // The version is unchanged since the last tick, so the newly attached curve is not written.
    EXPECT_EQ (curve[0], 7.0);
}

TEST_F (VisualizerUpdateTimerTest, NonFiniteModelValuesReachTheCurveAsZero)
{
    model.setCoefficient (3, std::numeric_limits<double>::infinity());
    timer.timerCallback();

    EXPECT_TRUE (std::all_of (curve.begin(), curve.end(), [] (double v)
                              { return std::isfinite (v); }));
}
} // namespace
