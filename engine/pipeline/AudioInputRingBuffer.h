#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>
#include <vector>

namespace dsp_core::audio_pipeline
{

/**
    Single-writer single-reader ring of input frames for the editor's level meter. The writer
    (audio thread) copies blocks in and the reader (message thread) drains them, keeping the peak.
    Memory for maxChannels channels is allocated once, at construction. prepare() and
    requestReset() belong to the writer side (never during a write) and may run while the reader
    drains: they only mark the unread frames as discarded, the reader skips them.
*/
class AudioInputRingBuffer
{
public:
    static constexpr int capacityFrames = 48000;
    static constexpr int maxChannels = 8;

    AudioInputRingBuffer();

    /** Sets the channel count (limited to 0..maxChannels) and discards all unread frames. */
    void prepare (int numChannels) noexcept;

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

    // Frame counters that only grow; a frame's slot is its count modulo capacityFrames.
    std::atomic<uint64_t> writeCount { 0 };
    std::atomic<uint64_t> readCount { 0 };
    std::atomic<uint64_t> discardBefore { 0 };
};

} // namespace dsp_core::audio_pipeline
