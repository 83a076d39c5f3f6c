#include "engine/pipeline/WaveshapingStage.h"
#include "engine/LayeredTransferFunction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using dsp_core::audio_pipeline::WaveshapingStage;

namespace
{

TEST (WaveshapingStage, FallbackModelIsEvaluatedForEverySample)
{
    dsp_core::LayeredTransferFunction model (16384, -1.0, 1.0);
    model.setCoefficient (0, 1.0); // base table (tanh) plus the first harmonic
    WaveshapingStage stage (&model);
    EXPECT_EQ (stage.getName(), "Waveshaping");
    EXPECT_EQ (stage.getLatencyInSamples(), 0);

    juce::AudioBuffer<double> buffer (2, 41);
    for (int i = 0; i < 41; ++i)
    {
        buffer.setSample (0, i, -1.0 + i * 0.05);
        buffer.setSample (1, i, 1.0 - i * 0.05);
    }

    stage.process (buffer);

    for (int i = 0; i < 41; ++i)
    {
        EXPECT_EQ (buffer.getSample (0, i), model.evaluateCubic (-1.0 + i * 0.05));
        EXPECT_EQ (buffer.getSample (1, i), model.evaluateCubic (1.0 - i * 0.05));
    }
}

TEST (WaveshapingStage, WithoutModelLeavesBlockUntouched)
{
    WaveshapingStage stage (nullptr);
    juce::AudioBuffer<double> buffer (1, 3);
    buffer.setSample (0, 0, 5.0);
    buffer.setSample (0, 1, std::numeric_limits<double>::quiet_NaN());
    buffer.setSample (0, 2, -0.3);
    stage.process (buffer);
    EXPECT_EQ (buffer.getSample (0, 0), 5.0);
    EXPECT_EQ (buffer.getSample (0, 2), -0.3);
}

TEST (WaveshapingStage, NonFiniteAndHugeSamplesGiveFiniteOutput)
{
    dsp_core::LayeredTransferFunction model (16384, -1.0, 1.0);
    WaveshapingStage stage (&model);

    const double inputs[] = { std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              1.0e300,
                              -1.0e300,
                              std::numeric_limits<double>::denorm_min() };

    juce::AudioBuffer<double> buffer (1, static_cast<int> (std::size (inputs)));
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        buffer.setSample (0, i, inputs[i]);

    stage.process (buffer);

    for (int i = 0; i < buffer.getNumSamples(); ++i)
        EXPECT_TRUE (std::isfinite (buffer.getSample (0, i))) << inputs[i];

    EXPECT_EQ (buffer.getSample (0, 0), model.evaluateCubic (0.0));
}

} // namespace
