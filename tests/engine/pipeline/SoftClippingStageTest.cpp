#include "engine/pipeline/SoftClippingStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using dsp_core::audio_pipeline::SoftClippingStage;

namespace
{

TEST (SoftClippingStage, MapsInputsThroughTheSineKnee)
{
    struct Case
    {
        double input;
        double expected;
    };

    const Case cases[] = {
        { 0.95, 0.95 },
        { 1.0, 0.95 + 0.05 * std::sin (1.0) },
        { -1.0, -(0.95 + 0.05 * std::sin (1.0)) },
        { 1.0285398163397448, 1.0 },
        { 2.0, 1.0 },
        { -2.0, -1.0 },
        { 0.5, 0.5 },
        { -0.5, -0.5 },
        { 0.0, 0.0 },
        { std::numeric_limits<double>::infinity(), 1.0 },
        { -std::numeric_limits<double>::infinity(), -1.0 },
    };

    SoftClippingStage stage;
    juce::AudioBuffer<double> buffer (2, static_cast<int> (std::size (cases)));

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        buffer.setSample (0, i, cases[i].input);
        buffer.setSample (1, i, cases[i].input);
    }

    stage.process (buffer);

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        SCOPED_TRACE (cases[i].input);
        EXPECT_NEAR (buffer.getSample (0, i), cases[i].expected, 1e-15);
        EXPECT_EQ (buffer.getSample (1, i), buffer.getSample (0, i));
    }

    EXPECT_NEAR (0.95 + 0.05 * std::sin (1.0), 0.9920735, 1e-7);
}

TEST (SoftClippingStage, KneeIsContinuousMonotonicAndBounded)
{
    SoftClippingStage stage;
    double previous = stage.clipSample (0.9);

    for (double x = 0.9; x < 1.1; x += 1.0e-5)
    {
        const double y = stage.clipSample (x);
        ASSERT_GE (y, previous) << x;
        ASSERT_LE (y, 1.0) << x;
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
    EXPECT_EQ (buffer.getSample (0, 0), 1.0);
    EXPECT_TRUE (std::isnan (buffer.getSample (0, 1)));
}

} // namespace
