#include "engine/pipeline/AudioInputRingBuffer.h"

namespace dsp_core::audio_pipeline
{

void AudioInputRingBuffer::prepare (int newNumChannels)
{
    const int count = juce::jlimit (0, maxChannels, newNumChannels);

    // Only prepare() changes the channels, so their count may be read without the lock. They are
    // created before it is taken and the old ones freed after, so the reader waits for a swap only.
    const bool replace = count != static_cast<int> (channels.size());
    std::vector<std::vector<double>> other;
    if (replace)
        other.assign (static_cast<size_t> (count), std::vector<double> (static_cast<size_t> (capacityFrames), 0.0));

    const std::lock_guard<std::mutex> lock (channelsLock);

    if (replace)
        channels.swap (other);

    numChannels.store (count, std::memory_order_release);
    requestReset();
}

void AudioInputRingBuffer::requestReset() noexcept
{
    // The read position belongs to the reader; the writer only says where valid frames start.
    discardBefore.store (writeCount.load (std::memory_order_relaxed), std::memory_order_release);
}

void AudioInputRingBuffer::write (const juce::AudioBuffer<double>& buffer) noexcept
{
    const uint64_t written = writeCount.load (std::memory_order_relaxed);
    const uint64_t read = readCount.load (std::memory_order_acquire);

    // Slots between the read position and the write position may be in the reader's hands.
    const int unread = static_cast<int> (written - read);
    const int freeFrames = capacityFrames - 1 - unread;
    const int count = juce::jmin (buffer.getNumSamples(), juce::jmax (0, freeFrames));

    const int start = static_cast<int> (written % static_cast<uint64_t> (capacityFrames));
    const int firstRegion = juce::jmin (count, capacityFrames - start);
    const int copiedChannels = juce::jmin (getNumChannels(), buffer.getNumChannels());

    for (int c = 0; c < copiedChannels; ++c)
    {
        const auto* source = buffer.getReadPointer (c);
        auto* ring = channels[static_cast<size_t> (c)].data();
        std::copy (source, source + firstRegion, ring + start);
        std::copy (source + firstRegion, source + count, ring);
    }

    writeCount.store (written + static_cast<uint64_t> (count), std::memory_order_release);
}

double AudioInputRingBuffer::readPeakAndConsume() noexcept
{
    const std::lock_guard<std::mutex> lock (channelsLock);
    const uint64_t written = writeCount.load (std::memory_order_acquire);
    const uint64_t discard = discardBefore.load (std::memory_order_acquire);
    uint64_t read = readCount.load (std::memory_order_relaxed);

    // Frames before a reset are skipped unread (the writer may not have written past them yet).
    read = juce::jmax (read, juce::jmin (discard, written));

    const int unread = static_cast<int> (written - read);
    double peak = 0.0;

    if (unread > 0)
    {
        const int start = static_cast<int> (read % static_cast<uint64_t> (capacityFrames));
        const int firstRegion = juce::jmin (unread, capacityFrames - start);
        const int numChannelsToRead = getNumChannels();

        auto peakOf = [] (const double* samples, int count)
        {
            if (count <= 0)
                return 0.0;

            const auto range = juce::FloatVectorOperations::findMinAndMax (samples, count);
            return juce::jmax (-range.getStart(), range.getEnd());
        };

        for (int c = 0; c < numChannelsToRead; ++c)
        {
            const auto* ring = channels[static_cast<size_t> (c)].data();
            peak = juce::jmax (peak, peakOf (ring + start, firstRegion), peakOf (ring, unread - firstRegion));
        }
    }

    readCount.store (written, std::memory_order_release);
    return peak;
}

int AudioInputRingBuffer::getNumUnreadFrames() const noexcept
{
    const uint64_t written = writeCount.load (std::memory_order_acquire);
    const uint64_t discard = discardBefore.load (std::memory_order_acquire);
    const uint64_t read = juce::jmax (readCount.load (std::memory_order_acquire), juce::jmin (discard, written));
    return static_cast<int> (written - read);
}

} // namespace dsp_core::audio_pipeline
