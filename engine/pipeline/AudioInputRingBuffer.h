#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace dsp_core::audio_pipeline
{

/**
    Single-writer single-reader ring of input frames for the editor's level meter. The writer
    (audio thread) copies blocks in and the reader (message thread) drains them, keeping the peak.
    It has no channels until prepared. prepare() and requestReset() belong to the writer side
    (never during a write) and may run while the reader drains: prepare() waits for a read under
    way before it replaces the channels; both mark the unread frames as discarded, the reader
    skips them.
*/
class AudioInputRingBuffer
{
public:
    static constexpr int capacityFrames = 48000;
    static constexpr int maxChannels = 8;

    AudioInputRingBuffer() = default;

    /**
        Sets the channel count (limited to 0..maxChannels) and discards all unread frames. Creates
        the channels when the count changes (allocates), so never on the audio thread.
    */
    void prepare (int numChannels);

    /** Discards all unread frames. Writer side. */
    void requestReset() noexcept;

    /** Audio thread: appends as much of the block as fits; the rest is dropped. */
    void write (const juce::AudioBuffer<double>& buffer) noexcept;

    /** Message thread: the largest magnitude over all unread frames (0 when none); consumes them. */
    double readPeakAndConsume() noexcept;

    /** Frames written and not yet read or discarded (reader side). */
    int getNumUnreadFrames() const noexcept;

    int getNumChannels() const noexcept { return numChannels.load (std::memory_order_acquire); }

private:
    std::atomic<int> numChannels { 0 };
    std::vector<std::vector<double>> channels;

    // Keeps prepare() from replacing the channels while the reader scans them; never taken by the writer.
    std::mutex channelsLock;

    // Frame counters that only grow; a frame's slot is its count modulo capacityFrames.
    std::atomic<uint64_t> writeCount { 0 };
    std::atomic<uint64_t> readCount { 0 };
    std::atomic<uint64_t> discardBefore { 0 };
};

} // namespace dsp_core::audio_pipeline
