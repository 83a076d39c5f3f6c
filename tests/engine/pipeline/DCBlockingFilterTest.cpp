/*
 * These tests check the DC blocking filter. Its step response must decay with a 5 Hz time constant
 * at several sample rates, without overshoot. When disabled it must pass audio unchanged while
 * still tracking the channel count. Its number of active per-channel filters must follow each
 * block's channel count without allocating, and each channel must keep its state. It must recover
 * from NaN or infinity within one block, and before preparation it must behave as if prepared at
 * 48 kHz.
 */
#include "engine/pipeline/DCBlockingFilter.h"
#include "support/AllocationCounter.h"
#include "support/AudioBuffers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

using dsp_core::audio_pipeline::DCBlockingFilter;

namespace
{

using test_support::constantBuffer;

TEST (DCBlockingFilter, ConstantInputDecaysWithTheFiveHertzTimeConstant)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        DCBlockingFilter filter;
        filter.prepareToPlay (rate, 512);

        // This is 0.1 s in samples, for example 4800 at 48 kHz.
        const int tenthOfASecond = static_cast<int> (rate / 10.0);
        auto buffer = constantBuffer (2, static_cast<int> (rate), 1.0);
        filter.process (buffer);

        // Step response of a first-order high-pass: exp(-t * 2 pi fc).
        EXPECT_NEAR (buffer.getSample (0, 0), 1.0, 1e-3);
        // exp(-0.1 · 2π · 5) is exp(-π), about 0.043.
        EXPECT_NEAR (buffer.getSample (0, tenthOfASecond), std::exp (-0.1 * juce::MathConstants<double>::twoPi * 5.0), 5e-4);
        // After one second the decay is exp(-10π), far below 1e-12. Channel 1 is filtered the same
        // way as channel 0.
        EXPECT_LT (std::abs (buffer.getSample (1, buffer.getNumSamples() - 1)), 1e-12);

        // The output never rises again, so the response neither rings nor overshoots.
        for (int i = 1; i < buffer.getNumSamples(); ++i)
            ASSERT_LE (buffer.getSample (0, i), buffer.getSample (0, i - 1));
    }
}

TEST (DCBlockingFilter, DisabledPassesUnchangedButFollowsChannelCount)
{
    DCBlockingFilter filter;
    filter.prepareToPlay (48000.0, 64);
    EXPECT_EQ (filter.getNumActiveFilters(), 2);

    filter.setEnabled (false);
    auto buffer = constantBuffer (1, 64, 0.25);
    filter.process (buffer);
    // Even while disabled, a one-channel block drops the active filter count from two to one.
    EXPECT_EQ (filter.getNumActiveFilters(), 1);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ (buffer.getSample (0, i), 0.25);
}

// Mono after a prepare keeps one filter with its state; stereo then adds a fresh second filter.
TEST (DCBlockingFilter, FilterStateSurvivesChannelCountChangesWithoutAllocating)
{
    DCBlockingFilter filter;
    DCBlockingFilter reference;
    filter.prepareToPlay (48000.0, 256);
    reference.prepareToPlay (48000.0, 256);

    // The six-channel step grows past the prepared stereo count while the allocation counter is
    // running.
    const int counts[] = { 2, 1, 2, 1, 1, 6, 2 };
    int previousCount = 2;

    // The buffers are built before the counter starts, so their own allocations are not counted.
    std::vector<juce::AudioBuffer<double>> buffers, referenceBuffers;
    for (const int channels : counts)
    {
        buffers.push_back (constantBuffer (channels, 100, 1.0));
        // The reference always runs eight channels, so its channel 0 gives the uninterrupted
        // response to compare against.
        referenceBuffers.push_back (constantBuffer (8, 100, 1.0));
    }

    test_support::ScopedAllocationCounter counter;

    for (size_t step = 0; step < std::size (counts); ++step)
    {
        const int channels = counts[step];
        auto& buffer = buffers[step];
        auto& referenceBuffer = referenceBuffers[step];
        filter.process (buffer);
        reference.process (referenceBuffer); // eight channels: channel 0 never changes filters
        EXPECT_EQ (filter.getNumActiveFilters(), channels);

        // Channel 0 continues exactly where it was.
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ (buffer.getSample (0, i), referenceBuffer.getSample (0, i));

        // Newly added channels start from silence: their first output is the fresh step response.
        for (int c = previousCount; c < channels; ++c)
            EXPECT_NEAR (buffer.getSample (c, 0), 1.0, 1e-3) << c;

        previousCount = channels;
    }

    EXPECT_EQ (counter.getAllocationCount(), 0u);
    EXPECT_EQ (counter.getDeallocationCount(), 0u);
    EXPECT_EQ (counter.getLockCount(), 0u);
}

TEST (DCBlockingFilter, RecoversFromNonFiniteInputWithinOneBlock)
{
    for (const double bad : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        DCBlockingFilter filter;
        filter.prepareToPlay (48000.0, 64);

        auto buffer = constantBuffer (2, 64, 0.1);
        // The bad sample is the last one in the block, so it is still in the filter state when the
        // block ends.
        buffer.setSample (0, 63, bad);
        filter.process (buffer);

        auto next = constantBuffer (2, 64, 0.1);
        // The first sample of the next block must already be finite, so the filter must not keep
        // the non-finite state.
        filter.process (next);

        for (int i = 0; i < 64; ++i)
            ASSERT_TRUE (std::isfinite (next.getSample (0, i))) << i;
    }
}

TEST (DCBlockingFilter, BlocksBeforePrepareUseFortyEightKilohertz)
{
    DCBlockingFilter unprepared;
    DCBlockingFilter prepared;
    prepared.prepareToPlay (48000.0, 64);
    // The exact match on channel 1 below shows the unprepared filter uses the same coefficients as
    // one prepared at 48 kHz.
    EXPECT_EQ (unprepared.getSampleRate(), 48000.0);

    auto a = constantBuffer (2, 64, 1.0);
    auto b = constantBuffer (2, 64, 1.0);
    unprepared.process (a);
    prepared.process (b);

    for (int i = 0; i < 64; ++i)
        ASSERT_EQ (a.getSample (1, i), b.getSample (1, i));
}

} // namespace
