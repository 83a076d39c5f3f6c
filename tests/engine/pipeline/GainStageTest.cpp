/*
 * Tests GainStage smoothing. Before prepareToPlay a gain setting has no effect. After it, a new
 * target is reached by a linear ramp of floor(0.01 * rate) samples, and the result is the same
 * however the audio is split into blocks. reset jumps straight to the target. Blocks are views
 * over one buffer's channel pointers, so the stage writes into the buffer that is checked
 * afterwards.
 */
#include "engine/pipeline/GainStage.h"
#include "support/AudioBuffers.h"

#include <gtest/gtest.h>

using dsp_core::audio_pipeline::GainStage;

namespace
{

using test_support::constantBuffer;

TEST (GainStage, PassesAudioUnchangedBeforePrepare)
{
    GainStage stage;
    // Without prepareToPlay, a gain of 0.25 leaves the 0.5 samples at exactly 0.5.
    stage.setGainLinear (0.25);
    auto buffer = constantBuffer (2, 64, 0.5);
    stage.process (buffer);

    for (int i = 0; i < 64; ++i)
        EXPECT_EQ (buffer.getSample (1, i), 0.5);
}

// The ramp spans floor(0.01 * rate) samples, crossing the internal chunk boundary of long blocks.
TEST (GainStage, RampsLinearlyToNewTargetOverTenMilliseconds)
{
    struct Case
    {
        double rate;
        int rampSamples;
        int blockSize;
    };

    // Each ramp is 0.01 * rate samples long: 48000 gives 480. Block 512 holds the whole ramp in
    // one block, block 64 spreads the 441-sample ramp over 7 blocks, and block 4096 holds all
    // 1920.
    for (const auto& c : { Case { 48000.0, 480, 512 }, Case { 44100.0, 441, 64 }, Case { 192000.0, 1920, 4096 } })
    {
        SCOPED_TRACE (c.rate);
        GainStage stage;
        stage.prepareToPlay (c.rate, c.blockSize);
        stage.setGainLinear (1.0);

        // First target after prepare ramps up from silence; it is reached after rampSamples.
        auto buffer = constantBuffer (2, c.rampSamples + 100, 1.0);
        std::vector<double> seen;

        for (int start = 0; start < buffer.getNumSamples(); start += c.blockSize)
        {
            // The last block is shorter: at 48000 the 580 samples go as 512 then 68.
            const int n = juce::jmin (c.blockSize, buffer.getNumSamples() - start);
            // This constructor refers to the existing channel data from start, so processing the
            // block writes into buffer.
            juce::AudioBuffer<double> block (buffer.getArrayOfWritePointers(), 2, start, n);
            stage.process (block);
        }

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            // Sample i gets gain (i + 1) / rampSamples, so at 48000 sample 0 is 1/480 and sample
            // 479 is exactly 1.
            const double expected = i < c.rampSamples ? (i + 1.0) / c.rampSamples : 1.0;
            ASSERT_NEAR (buffer.getSample (0, i), expected, 1e-9) << i;
            ASSERT_EQ (buffer.getSample (1, i), buffer.getSample (0, i)) << i;
        }

        // A target of 0 silences the block after the ramp.
        stage.setGainLinear (0.0);
        // The downward ramp starts from the gain the first ramp ended on, here on a one-channel
        // buffer.
        auto second = constantBuffer (1, c.rampSamples + 10, 1.0);
        stage.process (second);
        for (int i = 0; i < second.getNumSamples(); ++i)
        {
            if (i < c.rampSamples)
                ASSERT_NEAR (second.getSample (0, i), 1.0 - (i + 1.0) / c.rampSamples, 1e-9) << i;
            else
                ASSERT_EQ (second.getSample (0, i), 0.0) << i;
        }
    }
}

TEST (GainStage, OneLongBlockRampsLikeManySmallOnes)
{
    GainStage whole, pieces;
    whole.prepareToPlay (48000.0, 256);
    pieces.prepareToPlay (48000.0, 256);

    // 5000 samples at 48000 cover the 480-sample ramp and a long flat tail; the 100-sample pieces
    // cut the ramp across five blocks.
    auto a = constantBuffer (2, 5000, 0.7);
    auto b = constantBuffer (2, 5000, 0.7);
    whole.setGainLinear (2.0);
    pieces.setGainLinear (2.0);

    whole.process (a);
    for (int start = 0; start < 5000; start += 100)
    {
        juce::AudioBuffer<double> block (b.getArrayOfWritePointers(), 2, start, 100);
        pieces.process (block);
    }

    for (int i = 0; i < 5000; ++i)
        ASSERT_DOUBLE_EQ (a.getSample (1, i), b.getSample (1, i)) << i;
}

TEST (GainStage, ResetJumpsToTarget)
{
    GainStage stage;
    stage.prepareToPlay (48000.0, 64);
    stage.setGainLinear (0.5);
    // Without reset the first sample would still be ramping from silence, 0.5 / 480.
    stage.reset();

    auto buffer = constantBuffer (2, 8, 1.0);
    stage.process (buffer);
    EXPECT_EQ (buffer.getSample (0, 0), 0.5);
    EXPECT_EQ (buffer.getSample (1, 7), 0.5);
}

} // namespace
