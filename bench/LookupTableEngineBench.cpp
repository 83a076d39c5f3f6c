/*
 * Measures the transfer-function engine's costs: one full table render per render mode, one
 * display-curve recompute, the bank's per-block processing both steady and during a crossfade, and
 * the time from a model edit to the audio thread reading the new table. The render and curve
 * benchmarks share one fixed setting, built by makeRequest for the renderer and by configureModel
 * for a model, so that modes compare on equal inputs. The block benchmarks publish tables through
 * writeTable with rising versions. The edit-to-audio benchmark depends on the message manager that
 * main sets up, because its timers run there.
 */
#include "engine/LUTBank.h"
#include "engine/LUTRenderRequest.h"
#include "engine/LUTRendererThread.h"
#include "engine/TransferFunctionEngine.h"
#include "engine/VisualizerUpdateTimer.h"
#include "tests/support/EngineTestAccess.h"
#include "tests/support/MessageLoop.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <thread>

using dsp_core::LayeredTransferFunction;
using dsp_core::LUTBank;
using dsp_core::LUTBuffer;
using RenderMode = LayeredTransferFunction::RenderMode;

namespace
{
/** A request with every harmonic active, normalisation on, and three spline anchors. */
std::unique_ptr<dsp_core::LUTRenderRequest> makeRequest (RenderMode mode)
{
    auto request = std::make_unique<dsp_core::LUTRenderRequest>();
    for (int j = 0; j < LUTBuffer::size; ++j)
        request->table[static_cast<size_t> (j)] = std::tanh (2.0 * LUTBuffer::xAt (j));
    request->coefficients[0] = 0.5;
    // Harmonic h gets weight 1/h, so h = 3 gets 0.333; index 0 is set to 0.5 separately.
    for (int h = 1; h < LayeredTransferFunction::numCoefficients; ++h)
        request->coefficients[static_cast<size_t> (h)] = 1.0 / h;
    request->anchors = { { -1.0, -1.0, false, 1.0 }, { 0.0, 0.2, false, 1.0 }, { 1.0, 1.0, false, 1.0 } };
    request->normalizationEnabled = true;
    request->renderMode = static_cast<int32_t> (mode);
    return request;
}

// Uses the same coefficients, anchors and mode as makeRequest, so the curve benchmark matches the
// render benchmark's setting.
void configureModel (LayeredTransferFunction& model, RenderMode mode)
{
    model.setCoefficient (0, 0.5);
    for (int h = 1; h < LayeredTransferFunction::numCoefficients; ++h)
        model.setCoefficient (h, 1.0 / h);
    model.getSplineLayer().setAnchors ({ { -1.0, -1.0, false, 1.0 }, { 0.0, 0.2, false, 1.0 }, { 1.0, 1.0, false, 1.0 } });
    model.setRenderMode (mode);
}

// One render of a 16384-point table by the renderer (Harmonic mode includes the normaliser pass).
void BM_TableRender (benchmark::State& state)
{
    const auto mode = static_cast<RenderMode> (state.range (0));
    auto bank = std::make_unique<LUTBank>();
    // The renderer is declared after the bank, so it is destroyed first and the bank outlives it.
    dsp_core::LUTRendererThread renderer (*bank);
    const auto request = makeRequest (mode);
    auto target = std::make_unique<LUTBuffer>();

    for (auto _ : state)
    {
        // Each iteration renders into the same target, so only the render itself is timed and
        // nothing is allocated in the loop.
        dsp_core::EngineTestAccess::renderRequest (renderer, *request, *target);
        benchmark::DoNotOptimize (target->table.data());
    }
}
BENCHMARK (BM_TableRender)->ArgName ("mode")->Arg (0)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);

// One recompute of the 1024-point display curve (Harmonic mode includes the normaliser pass).
void BM_DisplayCurveRecompute (benchmark::State& state)
{
    LayeredTransferFunction model (LUTBuffer::size, -1.0, 1.0);
    configureModel (model, static_cast<RenderMode> (state.range (0)));
    std::array<double, dsp_core::TransferFunctionEngine::displayCurveSize> curve {};

    for (auto _ : state)
    {
        dsp_core::EngineTestAccess::computeCurve (model, curve.data());
        benchmark::DoNotOptimize (curve.data());
    }
}
BENCHMARK (BM_DisplayCurveRecompute)->ArgName ("mode")->Arg (0)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);

//==============================================================================
constexpr int blockFrames = 512;
constexpr int blockChannels = 2;

void fillInput (juce::AudioBuffer<double>& buffer, std::mt19937& rng)
{
    std::uniform_real_distribution<double> input (-1.0, 1.0);
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int s = 0; s < buffer.getNumSamples(); ++s)
            buffer.setSample (ch, s, input (rng));
}

void publish (LUTBank& bank, uint64_t version)
{
    // The contents depend on the version (sin(3x + version)), so each publish writes a different
    // table; the lambda also stamps the version that readers compare.
    bank.writeTable (version, [version] (LUTBuffer& t)
                     {
                         for (int j = 0; j < LUTBuffer::size; ++j)
                             t.table[static_cast<size_t> (j)] = std::sin (3.0 * LUTBuffer::xAt (j) + static_cast<double> (version));
                         t.version = version; });
}

// processBlock on a 2 x 512 block of random inputs; items are samples.
void BM_ProcessBlockSteady (benchmark::State& state)
{
    auto bank = std::make_unique<LUTBank>();
    // The fade time is 5e7 frames at 1e9 Hz, i.e. 0.05 s, so at 20 Hz it spans about one frame;
    // the two short warm blocks before timing let the first publish settle.
    bank->setSampleRate (20.0);
    publish (*bank, 1);
    juce::AudioBuffer<double> warm (blockChannels, 4);
    bank->processBlock (warm);
    bank->processBlock (warm);

    std::mt19937 rng (7);
    juce::AudioBuffer<double> input (blockChannels, blockFrames), buffer (blockChannels, blockFrames);
    fillInput (input, rng);

    for (auto _ : state)
    {
        for (int ch = 0; ch < blockChannels; ++ch)
            buffer.copyFrom (ch, 0, input, ch, 0, blockFrames);
        bank->processBlock (buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    // Each iteration counts 512 × 2 = 1024 samples.
    state.SetItemsProcessed (state.iterations() * blockFrames * blockChannels);
}
BENCHMARK (BM_ProcessBlockSteady);

// processBlock while a crossfade runs on every frame; items are samples.
void BM_ProcessBlockCrossfade (benchmark::State& state)
{
    auto bank = std::make_unique<LUTBank>();
    // At 512 frames per block, one fade lasts about 5e7 / 512 ≈ 97656 iterations, so republishing
    // is rare.
    bank->setSampleRate (1.0e9); // a fade of 5e7 frames
    uint64_t version = 1;
    publish (*bank, version);

    std::mt19937 rng (7);
    juce::AudioBuffer<double> input (blockChannels, blockFrames), buffer (blockChannels, blockFrames);
    fillInput (input, rng);
    bank->processBlock (buffer);

    for (auto _ : state)
    {
        // A new version is published only once the fade has ended, and outside the timing, so
        // every timed block runs during a crossfade.
        if (! bank->isCrossfading())
        {
            state.PauseTiming();
            publish (*bank, ++version);
            state.ResumeTiming();
        }

        for (int ch = 0; ch < blockChannels; ++ch)
            buffer.copyFrom (ch, 0, input, ch, 0, blockFrames);
        bank->processBlock (buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    state.SetItemsProcessed (state.iterations() * blockFrames * blockChannels);
}
BENCHMARK (BM_ProcessBlockCrossfade);

//==============================================================================
// Time from a model edit on the message thread to the first audio block that reads the new
// table, with the real timers and renderer thread and an audio thread that processes 64-frame
// blocks at the pace of 48 kHz. Edits fall at random points of the render timer's period, after
// the previous crossfade has ended. The timers run on the message manager that main sets up.
void BM_EditToAudio (benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;

    dsp_core::TransferFunctionEngine engine;
    auto& model = engine.getTransferFunction();
    auto& bank = engine.getLUTBank();
    bank.setSampleRate (48000.0);
    engine.startRendering();

    std::atomic<bool> running { true };
    std::atomic<uint64_t> audioVersion { 0 };

    std::thread audio ([&]
                       {
                           juce::AudioBuffer<double> block (blockChannels, 64);
                           // 1333 µs is about 64 / 48000 s; sleeping until an advancing deadline
                           // holds the average pace even when a block runs late.
                           const auto period = std::chrono::microseconds (1333);
                           auto next = Clock::now();

                           while (running)
                           {
                               block.clear();
                               bank.processBlock (block);
                               // The atomic lets the message thread poll the version the audio
                               // side last read without a lock.
                               audioVersion = bank.getCurrentTable().version;
                               next += period;
                               std::this_thread::sleep_until (next);
                           } });

    std::mt19937 rng (3);
    double longest = 0.0;

    for (auto _ : state)
    {
        // rng() % 50 gives 0 to 49, so the wait before each edit is 55 to 104 ms.
        test_support::runMessageLoop (55 + static_cast<int> (rng() % 50));

        const auto start = Clock::now();
        model.setCoefficient (2, static_cast<double> (rng() % 1000) * 1e-3);
        const auto edited = model.getVersion();

        // Polling runs the message loop, because the render timer fires only while this thread
        // dispatches messages.
        while (audioVersion.load() < edited)
            test_support::runMessageLoop (0);

        const double seconds = std::chrono::duration<double> (Clock::now() - start).count();
        longest = std::max (longest, seconds);
        // With manual time, only the edit-to-audio interval counts, not the lead-in wait.
        state.SetIterationTime (seconds);
    }

    // The thread must be joined before it is destroyed, or std::thread calls std::terminate; it
    // also uses the bank, which is destroyed with the engine afterwards.
    running = false;
    audio.join();
    state.counters["longest_ms"] = longest * 1000.0;
}
// A fixed 60 edits; longest_ms reports the worst case next to the mean time.
BENCHMARK (BM_EditToAudio)->UseManualTime()->Iterations (60)->Unit (benchmark::kMillisecond);
} // namespace
