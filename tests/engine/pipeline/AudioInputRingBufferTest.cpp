#include "engine/pipeline/AudioInputRingBuffer.h"
#include "engine/pipeline/AudioInputWriter.h"
#include "support/AllocationCounter.h"
#include "support/AudioBuffers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

using namespace dsp_core::audio_pipeline;

namespace
{

using test_support::constantBuffer;

TEST (AudioInputRingBuffer, ReadReturnsThePeakOfAllUnreadFramesOnce)
{
    AudioInputRingBuffer ring;
    ring.prepare (2);

    auto block = constantBuffer (2, 512, 0.5);
    block.setSample (1, 300, -0.8);
    block.setSample (0, 100, 0.3);
    ring.write (block);

    EXPECT_EQ (ring.getNumUnreadFrames(), 512);
    EXPECT_EQ (ring.readPeakAndConsume(), 0.8);
    EXPECT_EQ (ring.readPeakAndConsume(), 0.0);
}

TEST (AudioInputRingBuffer, FullRingKeepsOldestFramesAndDropsTheRest)
{
    AudioInputRingBuffer ring;
    ring.prepare (1);

    for (int i = 0; i < 47; ++i)
        ring.write (constantBuffer (1, 1000, 0.1));
    EXPECT_EQ (ring.getNumUnreadFrames(), 47000);

    auto block = constantBuffer (1, 1024, 0.2);
    block.setSample (0, 998, 0.6); // last frame that fits
    block.setSample (0, 999, 0.9); // dropped
    ring.write (block);
    EXPECT_EQ (ring.getNumUnreadFrames(), 47999);

    ring.write (constantBuffer (1, 10, 1.0)); // entirely dropped
    EXPECT_EQ (ring.getNumUnreadFrames(), 47999);
    EXPECT_EQ (ring.readPeakAndConsume(), 0.6);
}

TEST (AudioInputRingBuffer, ReadAfterWrapCoversBothRegions)
{
    AudioInputRingBuffer ring;
    ring.prepare (1);

    // Move the positions close to the end of the ring.
    for (int i = 0; i < 47; ++i)
        ring.write (constantBuffer (1, 1000, 0.1));
    ring.readPeakAndConsume();

    // 1000 frames fill the ring up to its last slot, 1500 more wrap to its start.
    auto tail = constantBuffer (1, 1000, 0.1);
    tail.setSample (0, 999, 0.7); // lands at the ring's last slot
    ring.write (tail);
    auto wrapped = constantBuffer (1, 1500, 0.1);
    wrapped.setSample (0, 1499, 0.4);
    ring.write (wrapped);

    EXPECT_EQ (ring.getNumUnreadFrames(), 2500);
    EXPECT_EQ (ring.readPeakAndConsume(), 0.7);

    auto more = constantBuffer (1, 100, -0.3);
    ring.write (more);
    EXPECT_EQ (ring.readPeakAndConsume(), 0.3);
}

TEST (AudioInputRingBuffer, CopiesOnlyItsOwnChannels)
{
    AudioInputRingBuffer ring;
    ring.prepare (1);
    auto block = constantBuffer (2, 64, 0.2);
    block.setSample (1, 3, 0.9);
    ring.write (block);
    EXPECT_EQ (ring.readPeakAndConsume(), 0.2);
}

TEST (AudioInputRingBuffer, UnpreparedRingCopiesNothingButCountsFrames)
{
    AudioInputRingBuffer ring;
    ring.write (constantBuffer (2, 64, 0.5));
    EXPECT_EQ (ring.getNumUnreadFrames(), 64);
    EXPECT_EQ (ring.readPeakAndConsume(), 0.0);
    EXPECT_EQ (ring.getNumUnreadFrames(), 0);
}

TEST (AudioInputRingBuffer, PrepareAndWriterResetDiscardUnreadFrames)
{
    AudioInputRingBuffer ring;
    ring.prepare (2);
    ring.write (constantBuffer (2, 100, 0.9));
    ring.prepare (2);
    EXPECT_EQ (ring.getNumUnreadFrames(), 0);
    ring.write (constantBuffer (2, 100, 0.25));
    EXPECT_EQ (ring.readPeakAndConsume(), 0.25);

    AudioInputWriter writer (&ring);
    auto loud = constantBuffer (2, 100, 0.9);
    writer.process (loud);
    writer.reset();
    auto block = constantBuffer (2, 50, 0.125);
    writer.process (block);
    EXPECT_EQ (block.getSample (0, 0), 0.125); // the tap leaves the block alone
    EXPECT_EQ (ring.readPeakAndConsume(), 0.125);

    // More channels than the ring can hold are limited.
    ring.prepare (64);
    EXPECT_EQ (ring.getNumChannels(), AudioInputRingBuffer::maxChannels);
}

TEST (AudioInputRingBuffer, HoldsNoMemoryUntilPreparedAndWritesWithoutAllocating)
{
    std::optional<AudioInputRingBuffer> ring;
    {
        // Every instance a host creates to scan or validate the plug-in pays for this.
        test_support::ScopedAllocationCounter counter;
        ring.emplace();
        EXPECT_EQ (counter.getAllocationCount(), 0u);
    }

    auto block = constantBuffer (2, 512, 0.5);
    ring->prepare (2);
    ring->write (block);
    EXPECT_EQ (ring->readPeakAndConsume(), 0.5);

    {
        test_support::ScopedAllocationCounter counter;
        ring->write (block);
        EXPECT_EQ (counter.getAllocationCount(), 0u);
        EXPECT_EQ (counter.getLockCount(), 0u) << "the audio thread's side never waits";
    }
    {
        test_support::ScopedAllocationCounter counter;
        ring->prepare (2); // the same count keeps its channels
        ring->write (block);
        EXPECT_EQ (ring->readPeakAndConsume(), 0.5);
        EXPECT_EQ (counter.getAllocationCount(), 0u);
    }

    // A smaller count drops a channel, a larger one brings it back empty.
    auto loudSecond = constantBuffer (2, 64, 0.25);
    loudSecond.setSample (1, 10, 0.75);
    ring->prepare (1);
    ring->write (loudSecond);
    EXPECT_EQ (ring->readPeakAndConsume(), 0.25);
    ring->prepare (2);
    ring->write (loudSecond);
    EXPECT_EQ (ring->readPeakAndConsume(), 0.75);
}

// One writer thread (which also prepares and resets, never during its own writes) and one reader
// thread draining concurrently. Run under the thread sanitizer.
TEST (AudioInputRingBuffer, ConcurrentWriterAndReaderWithPreparesAndResets)
{
    AudioInputRingBuffer ring;
    ring.prepare (2);
    AudioInputWriter writer (&ring);
    std::atomic<bool> done { false };
    std::atomic<int> badPeaks { 0 };
    std::atomic<int> reads { 0 };

    std::thread reader ([&]
                        {
                            while (! done.load())
                            {
                                const double peak = ring.readPeakAndConsume();
                                // Every written sample lies in 0..1; a torn read would show garbage.
                                if (! (peak >= 0.0 && peak <= 1.0))
                                    badPeaks.fetch_add (1);
                                reads.fetch_add (1);
                                std::this_thread::yield();
                            } });

    while (reads.load() == 0)
        std::this_thread::yield();

    juce::AudioBuffer<double> block (2, 256);
    for (int round = 0; round < 4000 || reads.load() < 200; ++round)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 256; ++i)
                block.setSample (c, i, ((round * 7 + i) % 1000) / 1000.0);

        writer.process (block);

        if (round % 97 == 0)
            ring.prepare (1 + round % 2);
        if (round % 131 == 0)
            writer.reset();
    }

    done.store (true);
    reader.join();
    EXPECT_EQ (badPeaks.load(), 0);
}

} // namespace
