// Cost of the effect chain per input sample and channel (stereo, 48 kHz) against a floor made of
// bare framework parts doing the same core work: gain, the same oversampler, a 16384-point
// Catmull-Rom table read at the oversampled rate and one first-order high-pass.
// On a shared machine compare medians of interleaved runs:
//   bench_AudioPipelineBench --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
//                            --benchmark_report_aggregates_only=true
#include "ChainUnderTest.h"
#include "engine/CatmullRom.h"
#include "engine/CurveGrid.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace
{

using bench_support::fillInput;
using bench_support::numChannels;
using bench_support::sampleRate;
constexpr int tableSize = 16384;

void setPerSampleCounter (benchmark::State& state, int blockSize)
{
    state.counters["per_sample_channel"] = benchmark::Counter (static_cast<double> (blockSize * numChannels),
                                                               benchmark::Counter::kIsIterationInvariantRate
                                                                   | benchmark::Counter::kInvert);
}

/** The floor: the framework's gain, oversampler and IIR filter around an inline table read. */
struct Floor
{
    Floor (int factorIndex, int blockSize)
        : oversampler (numChannels, static_cast<size_t> (factorIndex), juce::dsp::Oversampling<double>::filterHalfBandPolyphaseIIR, true, false)
    {
        gain.prepare ({ sampleRate, static_cast<juce::uint32> (blockSize), numChannels });
        gain.setRampDurationSeconds (0.01);
        gain.setGainLinear (bench_support::inputGain);
        gain.reset();
        oversampler.initProcessing (static_cast<size_t> (blockSize));

        table.resize (tableSize);
        for (int i = 0; i < tableSize; ++i)
            table[static_cast<size_t> (i)] = std::tanh (2.0 * dsp_core::curveGridX (i, tableSize));

        auto coefficients = juce::dsp::IIR::Coefficients<double>::makeFirstOrderHighPass (sampleRate, 5.0);
        for (auto& filter : highPass)
            filter.coefficients = coefficients;
    }

    double lookup (double x) const noexcept
    {
        const double pos = (x + 1.0) * 0.5 * (tableSize - 1);
        const int i = static_cast<int> (pos);
        const double t = pos - i;
        auto at = [this] (int k)
        { return table[static_cast<size_t> (juce::jlimit (0, tableSize - 1, k))]; };
        return dsp_core::catmullRom (at (i - 1), at (i), at (i + 1), at (i + 2), t);
    }

    void process (juce::AudioBuffer<double>& buffer)
    {
        juce::dsp::AudioBlock<double> block (buffer);
        gain.process (juce::dsp::ProcessContextReplacing<double> (block));

        auto up = oversampler.processSamplesUp (block);
        for (size_t c = 0; c < up.getNumChannels(); ++c)
        {
            auto* samples = up.getChannelPointer (c);
            for (size_t i = 0; i < up.getNumSamples(); ++i)
                samples[i] = lookup (samples[i]);
        }
        oversampler.processSamplesDown (block);

        for (int c = 0; c < numChannels; ++c)
        {
            auto channelBlock = block.getSingleChannelBlock (static_cast<size_t> (c));
            highPass[static_cast<size_t> (c)].process (juce::dsp::ProcessContextReplacing<double> (channelBlock));
        }
    }

    juce::dsp::Gain<double> gain;
    juce::dsp::Oversampling<double> oversampler;
    std::vector<double> table;
    std::array<juce::dsp::IIR::Filter<double>, numChannels> highPass;
};

void BM_Floor (benchmark::State& state)
{
    const int factorIndex = static_cast<int> (state.range (0));
    const int blockSize = static_cast<int> (state.range (1));
    Floor floor (factorIndex, blockSize);
    juce::AudioBuffer<double> input (numChannels, blockSize), buffer (numChannels, blockSize);
    int phase = 0;
    fillInput (input, phase);

    for (auto _ : state)
    {
        buffer.makeCopyOf (input, true);
        floor.process (buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    setPerSampleCounter (state, blockSize);
}

/** The effect chain as the processor holds and drives it, over the engine's tables. */
void BM_Chain (benchmark::State& state)
{
    const int blockSize = static_cast<int> (state.range (1));
    bench_support::benchmarkChain (state, static_cast<int> (state.range (0)), blockSize);
    setPerSampleCounter (state, blockSize);
}

// Chain and floor run side by side for each setting, so both see the same machine load.
const bool registered = []
{
    for (const int block : { 64, 512 })
    {
        for (int factorIndex = 0; factorIndex < 5; ++factorIndex)
        {
            benchmark::RegisterBenchmark ("Chain", BM_Chain)->ArgNames ({ "factorIndex", "block" })->Args ({ factorIndex, block });
            benchmark::RegisterBenchmark ("Floor", BM_Floor)->ArgNames ({ "factorIndex", "block" })->Args ({ factorIndex, block });
        }
    }

    return true;
}();

} // namespace
