#pragma once

#include "engine/TransferFunctionEngine.h"
#include "engine/pipeline/ChainAssembly.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace bench_support
{

constexpr double sampleRate = 48000.0;
constexpr int numChannels = 2;

// The settings every chain benchmark drives: gains off unity, fully wet, both switches on.
constexpr double inputGain = 0.9;
constexpr double outputGain = 1.1;

template <typename Sample>
void fillInput (juce::AudioBuffer<Sample>& buffer, int& phase)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, static_cast<Sample> (0.8 * std::sin (0.013 * (phase + i) + c)));

    phase += buffer.getNumSamples();
}

/** The effect chain as the processor holds it, over an engine's tables, prepared and settled. */
struct ChainUnderTest
{
    ChainUnderTest (int factorIndex, int blockSize)
    {
        ring.prepare (numChannels);
        pipeline.prepareToPlay (sampleRate, blockSize);
        engine.getLUTBank().setSampleRate (sampleRate);
        chain.oversamplingWrapper->setFactorIndex (factorIndex);
        driveStages();
        pipeline.reset();
    }

    /** What the processor does to the stages at every block. */
    void driveStages() noexcept
    {
        chain.inputGainStage->setGainLinear (inputGain);
        chain.outputGainStage->setGainLinear (outputGain);
        chain.dryWetStage->setMix (1.0);
        chain.softClippingStage->setEnabled (true);
        chain.dcBlockingFilter->setEnabled (true);
    }

    void process (juce::AudioBuffer<double>& buffer)
    {
        driveStages();
        pipeline.process (buffer);

        // The editor drains the meter ring about every 16 ms.
        if (ring.getNumUnreadFrames() > 768)
            ring.readPeakAndConsume();
    }

    dsp_core::TransferFunctionEngine engine;
    dsp_core::audio_pipeline::AudioInputRingBuffer ring;
    dsp_core::audio_pipeline::AudioPipeline pipeline;
    dsp_core::audio_pipeline::ChainAssembly chain = dsp_core::audio_pipeline::ChainAssembly::assemble (pipeline, engine, ring);
};

/** The benchmark loop over the chain at a factor: one block of the same input per iteration. */
inline void benchmarkChain (benchmark::State& state, int factorIndex, int blockSize)
{
    ChainUnderTest chain (factorIndex, blockSize);
    juce::AudioBuffer<double> input (numChannels, blockSize), buffer (numChannels, blockSize);
    int phase = 0;
    fillInput (input, phase);

    for (auto _ : state)
    {
        buffer.makeCopyOf (input, true);
        chain.process (buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
}

} // namespace bench_support
