#include "engine/pipeline/WaveshapingStage.h"
#include "engine/LayeredTransferFunction.h"
#include "engine/TransferFunctionEngine.h"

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
    WaveshapingStage stage (nullptr, &model);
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
    WaveshapingStage stage (nullptr, nullptr);
    juce::AudioBuffer<double> buffer (1, 3);
    buffer.setSample (0, 0, 5.0);
    buffer.setSample (0, 1, std::numeric_limits<double>::quiet_NaN());
    buffer.setSample (0, 2, -0.3);
    stage.process (buffer);
    EXPECT_EQ (buffer.getSample (0, 0), 5.0);
    EXPECT_EQ (buffer.getSample (0, 2), -0.3);
}

TEST (WaveshapingStage, EngineWithIdentityTablesReturnsTheInput)
{
    dsp_core::TransferFunctionEngine engine;
    engine.getLUTBank().setSampleRate (48000.0);
    WaveshapingStage stage (&engine, nullptr);

    juce::AudioBuffer<double> buffer (2, 201);
    for (int i = 0; i < 201; ++i)
    {
        buffer.setSample (0, i, -1.0 + i * 0.01);
        buffer.setSample (1, i, 0.3 * std::sin (i * 0.1));
    }
    const auto input = buffer;
    stage.process (buffer);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 201; ++i)
            ASSERT_NEAR (buffer.getSample (c, i), input.getSample (c, i), 1e-9);
}

// Both paths: a bad sample never leaves a table and gives a finite value (the address sanitizer
// build also traps float-to-int overflow).
TEST (WaveshapingStage, NonFiniteAndHugeSamplesGiveFiniteOutput)
{
    dsp_core::LayeredTransferFunction model (16384, -1.0, 1.0);
    dsp_core::TransferFunctionEngine engine;
    WaveshapingStage fallbackStage (nullptr, &model);
    WaveshapingStage engineStage (&engine, nullptr);

    const double inputs[] = { std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              1.0e300,
                              -1.0e300,
                              std::numeric_limits<double>::denorm_min() };

    for (auto* stage : { &fallbackStage, &engineStage })
    {
        juce::AudioBuffer<double> buffer (1, static_cast<int> (std::size (inputs)));
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (0, i, inputs[i]);

        stage->process (buffer);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
            EXPECT_TRUE (std::isfinite (buffer.getSample (0, i))) << inputs[i];
    }
}

} // namespace
