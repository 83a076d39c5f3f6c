/*
 * Tests the SoftClippingStage curve. Samples up to 0.95 pass unchanged, a knee joins the line with
 * slope 1 and reaches 1 flat at kneeEnd, and the output then stays at ±1. The checks cover exact
 * pass-through, the slope at both knee ends, odd symmetry, monotonicity, a whole loud and quiet
 * sine, the disabled state and NaN passing through. Samples go through process on a one-sample
 * buffer, except in the monotonicity test, which calls clipSample directly.
 */
#include "engine/pipeline/SoftClippingStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using dsp_core::audio_pipeline::SoftClippingStage;

namespace
{

constexpr double threshold = 0.95;
// 0.95 + 0.05 * pi / 2 = 0.95 + 0.0785398... = 1.0285398...
constexpr double kneeEnd = 1.0285398163397448; // the threshold plus (1 - threshold) * pi / 2

/** One sample through the stage's block processing. */
double clip (SoftClippingStage& stage, double x)
{
    juce::AudioBuffer<double> buffer (1, 1);
    buffer.setSample (0, 0, x);
    stage.process (buffer);
    return buffer.getSample (0, 0);
}

TEST (SoftClippingStage, LeavesSamplesUpToTheThresholdExactlyAsTheyAre)
{
    SoftClippingStage stage;
    // The largest double below the threshold.
    const double below = std::nextafter (threshold, 0.0);

    for (const double x : { 0.0, -0.0, std::numeric_limits<double>::denorm_min(), 1e-300, 0.3, 0.5, 0.9, 0.93, below, threshold })
    {
        EXPECT_EQ (clip (stage, x), x) << x;
        EXPECT_EQ (clip (stage, -x), -x) << -x;
    }
}

// The knee continues the line: no step and slope 1 where it starts, so quiet material gains no edge.
TEST (SoftClippingStage, KneeJoinsTheLineWithSlopeOneAtTheThreshold)
{
    SoftClippingStage stage;

    // Just above the threshold the output matches the input to 1e-15, so the curve has no step
    // there.
    EXPECT_NEAR (clip (stage, threshold + 1e-12), threshold + 1e-12, 1e-15);

    for (const double h : { 1e-2, 1e-3, 1e-4 })
    {
        const double slope = (clip (stage, threshold + h) - threshold) / h;
        // The error must shrink with h squared, so the knee's slope at the threshold is 1 to first
        // order; at h = 1e-4 the tolerance is 1e-6.
        EXPECT_NEAR (slope, 1.0, 100.0 * h * h) << "step " << h;
        EXPECT_LT (slope, 1.0) << "the knee bends down from the line";
    }
}

TEST (SoftClippingStage, ReachesExactlyOneAtTheKneeEndAndStaysThere)
{
    SoftClippingStage stage;
    const double inf = std::numeric_limits<double>::infinity();

    // 1.0 lies below kneeEnd, so its output stays under 1.
    EXPECT_NEAR (clip (stage, 1.0), 0.9920735492403948, 1e-15); // inside the knee
    EXPECT_LT (clip (stage, kneeEnd - 1e-4), 1.0);

    for (const double x : { kneeEnd, 1.03, 1.5, 2.0, 1e6, 1e300, inf })
    {
        EXPECT_EQ (clip (stage, x), 1.0) << x;
        EXPECT_EQ (clip (stage, -x), -1.0) << -x;
    }

    // Flat where it arrives: the slope falls to 0 towards the knee end.
    for (const double h : { 1e-2, 1e-3, 1e-4 })
        EXPECT_LT ((1.0 - clip (stage, kneeEnd - h)) / h, 11.0 * h) << "step " << h;
}

TEST (SoftClippingStage, IsOddSymmetric)
{
    SoftClippingStage stage;

    // Steps of 1/1024 are exact in binary, giving 1536 inputs across the line, the knee and the
    // flat part.
    for (double x = 0.0; x < 1.5; x += 1.0 / 1024.0)
        ASSERT_EQ (clip (stage, -x), -clip (stage, x)) << x;
}

TEST (SoftClippingStage, ClipsALoudSineAndLeavesAQuietOneUntouched)
{
    SoftClippingStage stage;
    juce::AudioBuffer<double> quiet (2, 480), loud (2, 480);

    for (int c = 0; c < 2; ++c)
    {
        for (int i = 0; i < 480; ++i)
        {
            // A period of 96 samples, so 480 samples hold five periods; channel 1 is shifted by 1
            // radian.
            const double phase = 2.0 * juce::MathConstants<double>::pi * i / 96.0 + c;
            quiet.setSample (c, i, 0.9 * std::sin (phase));
            loud.setSample (c, i, 2.0 * std::sin (phase));
        }
    }

    const auto quietInput = quiet, loudInput = loud;
    stage.process (quiet);
    stage.process (loud);

    for (int c = 0; c < 2; ++c)
    {
        // Peaks of ±2 lie past kneeEnd, so each loud channel reaches exactly ±1.
        EXPECT_EQ (juce::FloatVectorOperations::findMinAndMax (loud.getReadPointer (c), 480), juce::Range<double> (-1.0, 1.0));

        for (int i = 0; i < 480; ++i)
        {
            SCOPED_TRACE (testing::Message() << "channel " << c << " sample " << i);
            ASSERT_EQ (quiet.getSample (c, i), quietInput.getSample (c, i));

            const double x = loudInput.getSample (c, i);
            const double y = loud.getSample (c, i);
            // Each loud sample is checked by region: unchanged up to the threshold, ±1 from
            // kneeEnd, otherwise strictly inside the knee with its sign kept.
            if (std::abs (x) <= threshold)
                ASSERT_EQ (y, x);
            else if (std::abs (x) >= kneeEnd)
                ASSERT_EQ (y, x > 0.0 ? 1.0 : -1.0);
            else
                ASSERT_TRUE (std::abs (y) > threshold && std::abs (y) < 1.0 && std::abs (y) < std::abs (x) && y * x > 0.0) << x << " gave " << y;
        }
    }
}

TEST (SoftClippingStage, KneeIsContinuousMonotonicAndBounded)
{
    SoftClippingStage stage;
    // clipSample is the per-sample curve, used here without a buffer.
    double previous = stage.clipSample (0.9);

    for (double x = 0.9; x < 1.1; x += 1.0e-5)
    {
        const double y = stage.clipSample (x);
        ASSERT_GE (y, previous) << x;
        ASSERT_LE (y, 1.0) << x;
        // Steps of 1e-5 rising by less than 1.1e-5 keep the slope at most 1, with room for
        // rounding.
        ASSERT_LT (y - previous, 1.1e-5) << x; // slope never above 1
        previous = y;
    }
}

TEST (SoftClippingStage, DisabledLeavesSamplesAndNaNStaysNaN)
{
    SoftClippingStage stage;
    juce::AudioBuffer<double> buffer (1, 2);
    buffer.setSample (0, 0, 2.0);
    buffer.setSample (0, 1, std::numeric_limits<double>::quiet_NaN());

    stage.setEnabled (false);
    stage.process (buffer);
    EXPECT_EQ (buffer.getSample (0, 0), 2.0);

    stage.setEnabled (true);
    stage.process (buffer);
    // Enabled again, the same 2.0 clips to exactly 1 while the NaN is not turned into ±1.
    EXPECT_EQ (buffer.getSample (0, 0), 1.0);
    EXPECT_TRUE (std::isnan (buffer.getSample (0, 1)));
}

} // namespace
