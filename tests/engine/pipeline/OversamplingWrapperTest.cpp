/*
 * Tests OversamplingWrapper, which runs an inner stage at 2^k times the host rate for factor index
 * k. The checks cover the inner stage's prepared rate, block sizes and channel counts, and the
 * reported latency against a juce::dsp::Oversampling built with the same settings. They also cover
 * exact pass-through at 1x and re-preparing on a factor change. Further cases check the order of
 * prepare and publish, silence after switching back, splitting of long host blocks and recovery
 * from non-finite input. ProbeStage records what the wrapper hands the inner stage, and a
 * WaveshapingStage is the inner stage for the non-finite test.
 */
#include "engine/pipeline/OversamplingWrapper.h"
#include "ProbeStage.h"
#include "engine/LayeredTransferFunction.h"
#include "engine/pipeline/WaveshapingStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace dsp_core::audio_pipeline;
using pipeline_test::ProbeStage;

namespace
{

int frameworkLatency (int factorIndex)
{
    // Two channels, factorIndex half-band polyphase IIR stages, maximum quality, no integer
    // latency; its reported latency is the reference the wrapper must match.
    juce::dsp::Oversampling<double> oversampler (2, static_cast<size_t> (factorIndex), juce::dsp::Oversampling<double>::filterHalfBandPolyphaseIIR, true, false);
    return static_cast<int> (oversampler.getLatencyInSamples());
}

// A sine of amplitude 0.6 advancing 0.05 radians per sample, with channel c shifted by c radians;
// offset lets consecutive blocks continue one wave.
juce::AudioBuffer<double> sineBuffer (int channels, int samples, int offset = 0)
{
    juce::AudioBuffer<double> buffer (channels, samples);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (c, i, 0.6 * std::sin (0.05 * (i + offset) + c));
    return buffer;
}

TEST (OversamplingWrapper, InnerStageRunsAtTheFactorRateAndLength)
{
    // Latency per factor index 0 to 4; the largest, 5, is what getMaximumLatencyInSamples must
    // report at every factor.
    const int expectedLatency[] = { 0, 3, 4, 4, 5 };

    for (int k = 0; k < OversamplingWrapper::numFactors; ++k)
    {
        SCOPED_TRACE (k);
        // Index k gives factor 2^k, e.g. k = 3 gives 8 and an inner block of 512 for the host's
        // 64.
        const int factor = 1 << k;
        auto probe = std::make_unique<ProbeStage> ("Waveshaping");
        auto* inner = probe.get();
        OversamplingWrapper wrapper (std::move (probe), 0);
        wrapper.prepareToPlay (48000.0, 64);
        wrapper.setFactorIndex (k);

        EXPECT_EQ (wrapper.getName(), juce::String (factor) + "x(Waveshaping)");
        EXPECT_EQ (wrapper.getLatencyInSamples(), expectedLatency[k]);
        EXPECT_EQ (wrapper.getLatencyInSamples(), frameworkLatency (k));
        EXPECT_EQ (wrapper.getMaximumLatencyInSamples(), 5);
        EXPECT_EQ (inner->preparedRate, factor * 48000.0);
        EXPECT_EQ (inner->preparedBlockSize, factor * 64);

        auto stereo = sineBuffer (2, 64);
        auto mono = sineBuffer (1, 64);
        // A stereo and then a mono block through the same wrapper: the inner stage sees factor *
        // 64 samples with the host block's channel count.
        wrapper.process (stereo);
        wrapper.process (mono);

        ASSERT_EQ (inner->blockSizes.size(), 2u);
        EXPECT_EQ (inner->blockSizes[0], factor * 64);
        EXPECT_EQ (inner->channelCounts[0], 2);
        EXPECT_EQ (inner->blockSizes[1], factor * 64);
        EXPECT_EQ (inner->channelCounts[1], 1);
    }
}

TEST (OversamplingWrapper, AtOneTimesTheBlockPassesUnchanged)
{
    OversamplingWrapper wrapper (std::make_unique<ProbeStage>(), 0);
    wrapper.prepareToPlay (44100.0, 32);
    auto buffer = sineBuffer (2, 32);
    // Built separately with the same parameters, so it holds the input values for an exact
    // comparison.
    const auto original = sineBuffer (2, 32);
    wrapper.process (buffer);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 32; ++i)
            ASSERT_EQ (buffer.getSample (c, i), original.getSample (c, i));
}

TEST (OversamplingWrapper, FactorChangeReprepareUsesTheLastPrepareAndIgnoresRepeats)
{
    auto probe = std::make_unique<ProbeStage>();
    auto* inner = probe.get();
    OversamplingWrapper wrapper (std::move (probe), 0);
    wrapper.prepareToPlay (44100.0, 100);
    EXPECT_EQ (inner->prepareCount, 1);

    // Setting the index already in use does not prepare the inner stage again.
    wrapper.setFactorIndex (0);
    EXPECT_EQ (inner->prepareCount, 1);

    // Index 3 re-prepares from the last prepareToPlay: 8 * 44100 Hz and 8 * 100 samples.
    wrapper.setFactorIndex (3);
    EXPECT_EQ (inner->prepareCount, 2);
    EXPECT_EQ (inner->preparedRate, 8 * 44100.0);
    EXPECT_EQ (inner->preparedBlockSize, 800);

    // Out-of-range indices are clamped to the range 0 to 4.
    wrapper.setFactorIndex (99);
    EXPECT_EQ (wrapper.getFactorIndex(), 4);
    wrapper.setFactorIndex (-3);
    EXPECT_EQ (wrapper.getFactorIndex(), 0);
}

TEST (OversamplingWrapper, TheInnerStageIsPreparedForTheNewRateBeforeTheFactorIsPublished)
{
    auto probe = std::make_unique<ProbeStage>();
    auto* inner = probe.get();
    OversamplingWrapper wrapper (std::move (probe), 1);
    wrapper.prepareToPlay (48000.0, 64);

    int publishedDuringPrepare = -1;
    // The hook reads the published index while the inner stage is being prepared, where it must
    // still be the old 1.
    inner->onPrepare = [&]
    { publishedDuringPrepare = wrapper.getFactorIndex(); };

    wrapper.setFactorIndex (3);
    EXPECT_EQ (publishedDuringPrepare, 1) << "the audio thread must not see 8x before the inner stage is ready for it";
    EXPECT_EQ (wrapper.getFactorIndex(), 3);
}

// Loud audio at one factor, a switch away and back over silence: nothing of the old audio sounds.
TEST (OversamplingWrapper, ASwitchedBackOversamplerStartsFromSilence)
{
    // Starts at index 1, so every case has an oversampler of at least 2x.
    for (int k = 1; k < OversamplingWrapper::numFactors; ++k)
    {
        SCOPED_TRACE (k);
        OversamplingWrapper wrapper (std::make_unique<ProbeStage>(), k);
        wrapper.prepareToPlay (48000.0, 64);

        for (int block = 0; block < 4; ++block)
        {
            auto loud = sineBuffer (2, 64, 64 * block);
            loud.applyGain (1.6);
            wrapper.process (loud);
        }

        // Switches to a neighbouring factor; from 4 it goes to 3, since 5 would clamp back to 4
        // and switch nothing.
        wrapper.setFactorIndex (k == 4 ? 3 : k + 1);
        juce::AudioBuffer<double> silence (2, 64);
        for (int block = 0; block < 3; ++block)
        {
            silence.clear();
            wrapper.process (silence);
        }

        // After coming back, any filter state left from the loud blocks would show up as nonzero
        // output in the silent blocks.
        wrapper.setFactorIndex (k);
        for (int block = 0; block < 3; ++block)
        {
            silence.clear();
            wrapper.process (silence);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 64; ++i)
                    ASSERT_EQ (silence.getSample (c, i), 0.0) << "block " << block << ", channel " << c << ", sample " << i;
        }
    }
}

// A host block longer than the prepared size goes through in pieces and sounds the same.
TEST (OversamplingWrapper, LongBlocksAreProcessedInPreparedSizePieces)
{
    for (int k = 0; k < OversamplingWrapper::numFactors; ++k)
    {
        SCOPED_TRACE (k);
        auto probe = std::make_unique<ProbeStage>();
        auto* inner = probe.get();
        // Both wrappers halve inside, so their outputs must match sample for sample.
        inner->onProcess = [] (juce::AudioBuffer<double>& b)
        { b.applyGain (0.5); };
        OversamplingWrapper whole (std::move (probe), k);
        auto referenceProbe = std::make_unique<ProbeStage>();
        referenceProbe->onProcess = [] (juce::AudioBuffer<double>& b)
        { b.applyGain (0.5); };
        OversamplingWrapper pieces (std::move (referenceProbe), k);
        whole.prepareToPlay (48000.0, 64);
        pieces.prepareToPlay (48000.0, 64);

        auto a = sineBuffer (2, 200);
        auto b = sineBuffer (2, 200);
        whole.process (a);
        for (int start = 0; start < 200; start += 64)
        {
            juce::AudioBuffer<double> piece (b.getArrayOfWritePointers(), 2, start, juce::jmin (64, 200 - start));
            pieces.process (piece);
        }

        const int factor = 1 << k;
        // 200 host samples as 64, 64, 64 and 8, each times the factor, whether the wrapper got one
        // block or the pieces.
        EXPECT_EQ (inner->blockSizes, (std::vector<int> { 64 * factor, 64 * factor, 64 * factor, 8 * factor }));
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ (a.getSample (1, i), b.getSample (1, i)) << i;
    }
}

// A NaN or infinity anywhere in a block, at any factor: every later block of finite input is finite.
TEST (OversamplingWrapper, RecoversFromNonFiniteInputByTheNextBlock)
{
    dsp_core::LayeredTransferFunction identity (16384, -1.0, 1.0);
    const double badValues[] = { std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity() };

    for (int k = 0; k < OversamplingWrapper::numFactors; ++k)
    {
        for (const double bad : badValues)
        {
            // The bad value goes at the first, a middle and the last sample of the block.
            for (const int position : { 0, 31, 63 })
            {
                SCOPED_TRACE (testing::Message() << "factor " << k << " value " << bad << " at " << position);
                // A new wrapper for each case, so no state carries over from an earlier case.
                OversamplingWrapper wrapper (std::make_unique<WaveshapingStage> (nullptr, &identity), k);
                wrapper.prepareToPlay (48000.0, 64);

                auto poisoned = sineBuffer (2, 64);
                poisoned.setSample (0, position, bad);
                wrapper.process (poisoned);

                // Blocks 1 to 7 continue the sine from sample block * 64.
                for (int block = 1; block < 8; ++block)
                {
                    auto buffer = sineBuffer (2, 64, block * 64);
                    wrapper.process (buffer);
                    for (int c = 0; c < 2; ++c)
                        for (int i = 0; i < 64; ++i)
                            ASSERT_TRUE (std::isfinite (buffer.getSample (c, i))) << block << " " << c << " " << i;
                }
            }
        }
    }
}

} // namespace
