/*
 * Tests WaveshapingStage with its two sources. With no engine it evaluates the given
 * LayeredTransferFunction through evaluateCubic. With an engine it reads the engine's lookup
 * tables. With neither it leaves the block alone. The last test shapes both sources to the same
 * line and checks that non-finite, huge and denormal samples read that line's centre or end
 * values.
 */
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
        // Exact equality: the stage must compute each sample as evaluateCubic does.
        EXPECT_EQ (buffer.getSample (0, i), model.evaluateCubic (-1.0 + i * 0.05));
        EXPECT_EQ (buffer.getSample (1, i), model.evaluateCubic (1.0 - i * 0.05));
    }
}

TEST (WaveshapingStage, WithoutModelLeavesBlockUntouched)
{
    WaveshapingStage stage (nullptr, nullptr);
    juce::AudioBuffer<double> buffer (1, 3);
    buffer.setSample (0, 0, 5.0);
    // The NaN sample is only carried through; just its neighbours are checked.
    buffer.setSample (0, 1, std::numeric_limits<double>::quiet_NaN());
    buffer.setSample (0, 2, -0.3);
    stage.process (buffer);
    EXPECT_EQ (buffer.getSample (0, 0), 5.0);
    EXPECT_EQ (buffer.getSample (0, 2), -0.3);
}

TEST (WaveshapingStage, EngineWithIdentityTablesReturnsTheInput)
{
    dsp_core::TransferFunctionEngine engine;
    // The lookup bank is given a rate before the stage processes; outputs must match inputs to
    // 1e-9.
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

/** The curve 0.25 + 0.5 x, read with clamped ends: its centre and its two ends are three distinct values. */
void shapeAsLine (dsp_core::LayeredTransferFunction& model)
{
    // All edits of the model are made while one BatchScope is held for the whole function.
    const dsp_core::LayeredTransferFunction::BatchScope batch (model);
    for (int j = 0; j < model.getTableSize(); ++j)
        model.setBaseLayerValue (j, 0.25 + 0.5 * model.indexToX (j));
    model.setCoefficient (0, 1.0);
    model.setCoefficient (1, 0.0);
    // The expected values below assume the line is read exactly as written here.
    model.setNormalizationEnabled (false);
}

// Both paths: a bad sample is read where its limited value lies and never leaves the table: NaN
// and denormals read the centre, infinities and huge values the end entries (the address sanitizer
// build also traps float-to-int overflow).
TEST (WaveshapingStage, NonFiniteHugeAndDenormalSamplesReadTheTableCentreOrEnds)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double denormal = std::numeric_limits<double>::denorm_min();
    const struct
    {
        double input;
        double expected;
    } cases[] = {
        { std::numeric_limits<double>::quiet_NaN(), 0.25 },
        { inf, 0.75 },
        { -inf, -0.25 },
        { 1.0e300, 0.75 },
        { -1.0e300, -0.25 },
        { denormal, 0.25 },
        { -denormal, 0.25 },
        { 1.0e-310, 0.25 },
    };

    dsp_core::LayeredTransferFunction model (16384, -1.0, 1.0);
    shapeAsLine (model);
    WaveshapingStage fallbackStage (nullptr, &model);

    dsp_core::TransferFunctionEngine engine;
    shapeAsLine (engine.getTransferFunction());
    engine.renderSynchronously();
    // At this rate the single-sample block below is enough to finish the fade to the shaped table.
    engine.getLUTBank().setSampleRate (20.0); // one-frame fades
    WaveshapingStage engineStage (&engine, nullptr);
    juce::AudioBuffer<double> firstFrame (1, 1);
    firstFrame.clear();
    engineStage.process (firstFrame); // takes the shaped table and ends its fade
    // The table version matching the model's version confirms the engine stage now reads the
    // shaped line.
    ASSERT_EQ (engine.getLUTBank().getCurrentTable().version, engine.getTransferFunction().getVersion());

    // The same cases go through both stages, each on a fresh one-channel buffer.
    for (auto* stage : { &fallbackStage, &engineStage })
    {
        SCOPED_TRACE (stage == &engineStage ? "tables" : "model");
        juce::AudioBuffer<double> buffer (1, static_cast<int> (std::size (cases)));
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (0, i, cases[i].input);

        stage->process (buffer);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
            EXPECT_NEAR (buffer.getSample (0, i), cases[i].expected, 1e-12) << cases[i].input;
    }
}

} // namespace
