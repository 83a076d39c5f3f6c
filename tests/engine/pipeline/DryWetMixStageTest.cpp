/*
 * These tests check DryWetMixStage around an inner stage with latency. The dry signal must be
 * delayed by exactly the reported latency, so the two paths line up at every mix. With zero
 * latency there is no delay line and the block is mixed in place. OversampledChain builds
 * DryWet(Pipeline[probe -> OversamplingWrapper(shaper probe)]) and keeps raw pointers into it.
 * Tests can then inject work before the wrapper runs and read the block sizes the wrapper hands to
 * the shaper. Further cases cover factor switches between blocks, a switch in the middle of a
 * block, long blocks against prepared-size pieces, and reset.
 */
#include "engine/pipeline/DryWetMixStage.h"
#include "ProbeStage.h"
#include "engine/LayeredTransferFunction.h"
#include "engine/pipeline/AudioPipeline.h"
#include "engine/pipeline/OversamplingWrapper.h"
#include "engine/pipeline/WaveshapingStage.h"

#include <gtest/gtest.h>

#include <random>

using namespace dsp_core::audio_pipeline;
using pipeline_test::ProbeStage;

namespace
{

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 64;

/** DryWet(Pipeline[probe -> wrapper(waveshaper)]) over an identity model. */
struct OversampledChain
{
    // Ownership moves into dryWet, so the raw pointers stay valid only while dryWet lives.
    explicit OversampledChain (int factorIndex = 0)
    {
        auto pipeline = std::make_unique<AudioPipeline>();
        auto probeStage = std::make_unique<ProbeStage> ("Probe");
        probe = probeStage.get();
        pipeline->addStage (std::move (probeStage));
        auto shaper = std::make_unique<ProbeStage> ("Shaper");
        shaperProbe = shaper.get();
        auto wrapperStage = std::make_unique<OversamplingWrapper> (std::move (shaper), factorIndex);
        wrapper = wrapperStage.get();
        pipeline->addStage (std::move (wrapperStage));
        dryWet = std::make_unique<DryWetMixStage> (std::move (pipeline));
    }

    std::unique_ptr<DryWetMixStage> dryWet;
    ProbeStage* probe = nullptr;
    ProbeStage* shaperProbe = nullptr;
    OversamplingWrapper* wrapper = nullptr;
};

// This builds a fresh chain, prepares it, then sets the factor. It runs four 64-sample blocks (256
// samples) with a unit impulse at sample 10 on both channels and returns channel 0.
std::vector<double> runImpulse (int factorIndex, double mix)
{
    OversampledChain chain;
    chain.dryWet->prepareToPlay (sampleRate, blockSize);
    chain.wrapper->setFactorIndex (factorIndex);
    chain.dryWet->setMix (mix);

    std::vector<double> out;
    for (int block = 0; block < 4; ++block)
    {
        juce::AudioBuffer<double> buffer (2, blockSize);
        buffer.clear();
        if (block == 0)
        {
            buffer.setSample (0, 10, 1.0);
            buffer.setSample (1, 10, 1.0);
        }
        chain.dryWet->process (buffer);
        for (int i = 0; i < blockSize; ++i)
        {
            // Both channels receive the same input, so any difference between them means a
            // per-channel error.
            EXPECT_EQ (buffer.getSample (0, i), buffer.getSample (1, i));
            out.push_back (buffer.getSample (0, i));
        }
    }
    return out;
}

TEST (DryWetMixStage, DryPathIsDelayedByExactlyTheReportedLatency)
{
    for (int k = 0; k < OversamplingWrapper::numFactors; ++k)
    {
        SCOPED_TRACE (k);
        OversampledChain chain;
        chain.dryWet->prepareToPlay (sampleRate, blockSize);
        chain.wrapper->setFactorIndex (k);
        const int latency = chain.dryWet->getLatencyInSamples();
        EXPECT_EQ (latency, chain.wrapper->getLatencyInSamples());

        const auto dry = runImpulse (k, 0.0);
        const auto wet = runImpulse (k, 1.0);
        const auto half = runImpulse (k, 0.5);

        for (size_t i = 0; i < dry.size(); ++i)
        {
            // At mix 0 the output is the dry path alone: a single 1.0 at sample 10 + latency and
            // zeros elsewhere.
            ASSERT_EQ (dry[i], i == static_cast<size_t> (10 + latency) ? 1.0 : 0.0) << i;
            // The mix is linear, so the half mix equals the average of the wet and dry runs.
            ASSERT_NEAR (half[i], 0.5 * wet[i] + 0.5 * dry[i], 1e-15) << i;
        }

        // The wet impulse's centre lies within a sample of the reported (truncated) latency.
        double sum = 0.0, weighted = 0.0;
        for (size_t i = 0; i < wet.size(); ++i)
        {
            sum += wet[i];
            weighted += wet[i] * static_cast<double> (i);
        }
        // A sum near 1 means unity gain at DC. The weighted mean index minus the impulse position
        // 10 gives the wet delay, which must be within one sample of the integer latency.
        EXPECT_NEAR (sum, 1.0, 1e-3);
        EXPECT_NEAR (weighted / sum - 10.0, latency, 1.0);
    }
}

TEST (DryWetMixStage, WithoutLatencyKeepsNoDelayLineAndMixesTheBlockItself)
{
    auto probe = std::make_unique<ProbeStage>();
    probe->onProcess = [] (juce::AudioBuffer<double>& b)
    { b.applyGain (3.0); };
    DryWetMixStage stage (std::move (probe));
    stage.prepareToPlay (sampleRate, 16);
    // The probe reports no latency, so no delay line is kept.
    EXPECT_EQ (stage.getDelayLineLength(), 0);
    EXPECT_EQ (stage.getName(), "DryWetMix(Probe)");

    stage.setMix (0.25);
    juce::AudioBuffer<double> buffer (1, 16);
    for (int i = 0; i < 16; ++i)
        buffer.setSample (0, i, i * 0.01);
    stage.process (buffer);

    // For example, at i = 4: 0.25 · 3 · 0.04 + 0.75 · 0.04 = 0.06.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR (buffer.getSample (0, i), 0.25 * 3.0 * i * 0.01 + 0.75 * i * 0.01, 1e-15);
}

// Every factor-to-factor switch while audio runs, with blocks of changing length: the dry path
// stays exactly the input delayed by the latency of the block, and nothing is read outside the
// delay line (run this under the address sanitizer).
TEST (DryWetMixStage, EveryFactorSwitchWhileRunningKeepsTheDryPathAligned)
{
    OversampledChain chain;
    chain.dryWet->prepareToPlay (sampleRate, blockSize);
    chain.dryWet->setMix (0.0);
    // The delay line is the prepared block size plus 5, the latency this file expects at factor
    // index 4: 64 + 5 = 69.
    EXPECT_EQ (chain.dryWet->getDelayLineLength(), blockSize + 5);

    std::mt19937 random (7);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    // The block lengths cycle through single samples and odd sizes, including 1 and 17, to test
    // the delay line's wraparound.
    const int lengths[] = { 64, 1, 17, 64, 63, 5 };
    std::vector<double> input;
    int lengthIndex = 0;

    auto runBlocks = [&] (int count)
    {
        // The latency is read once per call, because the factor changes only between calls.
        const int latency = chain.dryWet->getLatencyInSamples();

        for (int b = 0; b < count; ++b)
        {
            const int n = lengths[lengthIndex++ % static_cast<int> (std::size (lengths))];
            juce::AudioBuffer<double> buffer (2, n);
            const auto firstFrame = static_cast<int> (input.size());

            for (int i = 0; i < n; ++i)
            {
                input.push_back (noise (random));
                buffer.setSample (0, i, input.back());
                buffer.setSample (1, i, -input.back());
            }

            chain.dryWet->process (buffer);

            for (int i = 0; i < n; ++i)
            {
                // A negative source index falls before the first input, where the delay line must
                // still hold silence.
                const int source = firstFrame + i - latency;
                const double expected = source >= 0 ? input[static_cast<size_t> (source)] : 0.0;
                ASSERT_EQ (buffer.getSample (0, i), expected) << "latency " << latency << " frame " << i;
                ASSERT_EQ (buffer.getSample (1, i), -expected);
            }
        }
    };

    runBlocks (3);

    for (int from = 0; from < OversamplingWrapper::numFactors; ++from)
    {
        for (int to = 0; to < OversamplingWrapper::numFactors; ++to)
        {
            if (from == to)
                continue;

            SCOPED_TRACE (testing::Message() << from << " -> " << to);
            chain.wrapper->setFactorIndex (from);
            runBlocks (2);
            chain.wrapper->setFactorIndex (to);
            runBlocks (3);
            // The shaper sees the host block scaled by the new factor: for example, at index 3 a
            // 17-sample block becomes 136. (lengthIndex - 1) % 6 picks the last length used.
            EXPECT_EQ (chain.shaperProbe->blockSizes.back(), (1 << to) * lengths[(lengthIndex - 1) % 6]);
        }
    }
}

// A factor change that lands after the dry/wet stage fixed the block's latency but before the
// wrapper runs must not split the block between two factors.
TEST (DryWetMixStage, FactorIsTakenOncePerBlockForBothPaths)
{
    // Index 1 means the shaper first sees blocks twice the host size.
    OversampledChain chain (1);
    chain.dryWet->prepareToPlay (sampleRate, blockSize);
    chain.dryWet->setMix (0.0);
    const int latencyBefore = chain.dryWet->getLatencyInSamples();

    bool switched = false;
    // The probe runs inside the pipeline, before the wrapper, so the switch to index 4 lands
    // mid-block.
    chain.probe->onProcess = [&] (juce::AudioBuffer<double>&)
    {
        if (! switched)
            chain.wrapper->setFactorIndex (4);
        switched = true;
    };

    juce::AudioBuffer<double> buffer (1, blockSize);
    buffer.clear();
    buffer.setSample (0, 20, 1.0);
    chain.dryWet->process (buffer);

    // The wrapper kept factor 2 for this block (2 × 64), and the dry impulse sits at the old
    // latency, so both paths agree.
    EXPECT_EQ (chain.shaperProbe->blockSizes.back(), 2 * blockSize);
    EXPECT_EQ (buffer.getSample (0, 20 + latencyBefore), 1.0);

    // The next block takes the new factor on both paths.
    buffer.clear();
    chain.dryWet->process (buffer);
    // The next block uses 16 × 64 = 1024 samples.
    EXPECT_EQ (chain.shaperProbe->blockSizes.back(), 16 * blockSize);
    EXPECT_EQ (chain.dryWet->getLatencyInSamples(), 5);
}

TEST (DryWetMixStage, LongBlockSoundsLikeThePreparedSizePieces)
{
    for (int k = 0; k < OversamplingWrapper::numFactors; ++k)
    {
        SCOPED_TRACE (k);
        // Both chains share the factor. One processes 1000 samples at once; the other processes 15
        // pieces of 64 and a final piece of 40.
        OversampledChain whole (k), pieces (k);
        whole.dryWet->prepareToPlay (sampleRate, blockSize);
        pieces.dryWet->prepareToPlay (sampleRate, blockSize);
        whole.dryWet->setMix (0.5);
        pieces.dryWet->setMix (0.5);

        juce::AudioBuffer<double> a (2, 1000), b (2, 1000);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 1000; ++i)
            {
                a.setSample (c, i, std::sin (0.01 * i + c));
                b.setSample (c, i, std::sin (0.01 * i + c));
            }

        whole.dryWet->process (a);
        for (int start = 0; start < 1000; start += blockSize)
        {
            // This buffer refers to b's own channel memory at offset start, so processing writes
            // straight into b.
            juce::AudioBuffer<double> piece (b.getArrayOfWritePointers(), 2, start, juce::jmin (blockSize, 1000 - start));
            pieces.dryWet->process (piece);
        }

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 1000; ++i)
                ASSERT_EQ (a.getSample (c, i), b.getSample (c, i)) << c << " " << i;
    }
}

TEST (DryWetMixStage, ResetClearsTheDelayedDrySignal)
{
    // Index 4 gives a latency of 5, so the delay line is holding ones after the first block.
    OversampledChain chain (4);
    chain.dryWet->prepareToPlay (sampleRate, blockSize);
    chain.dryWet->setMix (0.0);

    juce::AudioBuffer<double> buffer (2, blockSize);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 1.0, blockSize);
    chain.dryWet->process (buffer);

    chain.dryWet->reset();
    // Reset reaches the probe inside the pipeline and the shaper inside the wrapper.
    EXPECT_EQ (chain.probe->resetCount, 1);
    EXPECT_EQ (chain.shaperProbe->resetCount, 1);

    buffer.clear();
    chain.dryWet->process (buffer);
    // Without the reset, the first five samples would still carry the delayed ones from the
    // earlier block.
    for (int i = 0; i < blockSize; ++i)
        ASSERT_EQ (buffer.getSample (0, i), 0.0);
}

} // namespace
