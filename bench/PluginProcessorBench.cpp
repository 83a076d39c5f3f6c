// CPU seconds per second of audio for the whole processor (processBlock, stereo 48 kHz,
// 512-sample blocks, float and double) beside the bare chain it drives, at each factor; and the
// cost of constructing an instance, which a host pays for every scan and validation.
// On a shared machine compare medians of interleaved runs:
//   bench_PluginProcessorBench --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
//                              --benchmark_report_aggregates_only=true
#include "BenchEnvironment.h"
#include "ChainUnderTest.h"
#include "plugin/PluginAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace
{
using bench_support::fillInput;
using bench_support::numChannels;
using bench_support::sampleRate;

constexpr int blockSize = 512;

void setCpuPerAudioSecond (benchmark::State& state)
{
    state.counters["cpu_s_per_audio_s"] = benchmark::Counter (blockSize / sampleRate,
                                                              benchmark::Counter::kIsIterationInvariantRate
                                                                  | benchmark::Counter::kInvert);
}

using bench_support::ensureEnvironment;

void BM_Chain (benchmark::State& state)
{
    bench_support::benchmarkChain (state, static_cast<int> (state.range (0)), blockSize);
    setCpuPerAudioSecond (state);
}

template <typename Sample>
void BM_Processor (benchmark::State& state)
{
    ensureEnvironment();
    auto processor = std::make_unique<PluginAudioProcessor>();
    processor->setOversamplingIndex (static_cast<int> (state.range (0)));
    processor->prepareToPlay (sampleRate, blockSize);

    const auto setDecibels = [&] (const char* id, double gain)
    {
        auto* parameter = processor->parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (static_cast<float> (20.0 * std::log10 (gain))));
    };
    setDecibels ("inputGain", bench_support::inputGain);
    setDecibels ("outputGain", bench_support::outputGain);

    juce::AudioBuffer<Sample> input (numChannels, blockSize), buffer (numChannels, blockSize);
    juce::MidiBuffer midi;
    int phase = 0;
    fillInput (input, phase);

    for (auto _ : state)
    {
        buffer.makeCopyOf (input, true);
        processor->processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));

        if (processor->inputRingBuffer.getNumUnreadFrames() > 768)
            processor->inputRingBuffer.readPeakAndConsume();
    }

    setCpuPerAudioSecond (state);
}

void BM_ProcessorConstruction (benchmark::State& state)
{
    ensureEnvironment();

    for (auto _ : state)
    {
        auto processor = std::make_unique<PluginAudioProcessor>();
        benchmark::DoNotOptimize (processor.get());

        // Destruction waits for the renderer thread to stop; it is not what is measured.
        state.PauseTiming();
        processor.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_ProcessorConstruction)->Unit (benchmark::kMillisecond);

// The chain and the processor run side by side for each factor, so all see the same machine load.
const bool registered = []
{
    for (int factorIndex = 0; factorIndex < 5; ++factorIndex)
    {
        benchmark::RegisterBenchmark ("Chain", BM_Chain)->ArgName ("factorIndex")->Arg (factorIndex);
        benchmark::RegisterBenchmark ("ProcessorDouble", BM_Processor<double>)->ArgName ("factorIndex")->Arg (factorIndex);
        benchmark::RegisterBenchmark ("ProcessorFloat", BM_Processor<float>)->ArgName ("factorIndex")->Arg (factorIndex);
    }

    return true;
}();

} // namespace
