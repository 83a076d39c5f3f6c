#pragma once

#include "engine/LUTBuffer.h"
#include "engine/NumericGuards.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace dsp_core
{

/**
    The three lookup tables and their hand-over to the audio thread.

    Renders (the renderer thread and the synchronous render) write the table at the write index
    through writeTable(); the audio thread takes a finished table at a block start and crossfades
    to it in processBlock(). Which table is current, previous and being written, and whether the
    write table is finished or claimed by a render, live in one atomic word: the audio thread only
    loads and compare-and-swaps it, so it never waits, locks or allocates. The two render-side
    writers exclude each other with a mutex.
*/
class LUTBank
{
public:
    static constexpr int tableSize = LUTBuffer::size;
    static constexpr int numTables = 3;

    LUTBank();

    LUTBank (const LUTBank&) = delete;
    LUTBank& operator= (const LUTBank&) = delete;

    //==============================================================================
    /** Audio thread: takes a finished table when no crossfade runs, then maps every sample in place. */
    void processBlock (juce::AudioBuffer<double>& buffer) noexcept;

    /** Prepare thread, while no block runs: stores the rate and sets the crossfade to 50 ms of frames (at least 1). */
    void setSampleRate (double newSampleRate) noexcept;

    /**
        Prepare thread, while no block runs: nothing sounded across the prepare, so the next block
        ends a running crossfade and takes a table that waits then without one.
    */
    void startWithoutCrossfade() noexcept;

    /** Catmull-Rom read of one table. Any x, NaN and infinity included, gives a finite value. */
    static double lookupCubic (const LUTBuffer& table, double x) noexcept;

    /** Catmull-Rom read of a blend of two tables, extrapolated by the mode of 'to'. Always finite. */
    static double lookupCrossfaded (const LUTBuffer& from, const LUTBuffer& to, double x, double fromWeight, double toWeight) noexcept;

    //==============================================================================
    /**
        Render side (renderer thread or message thread): claims the write table, lets fill() write
        its entries, version and mode, replaces non-finite entries by 0 and hands the table to the
        audio thread. A table that was finished but not yet taken is reclaimed and overwritten.
        Skips the render and returns false when a newer version has already been written.
        Never waits for the audio thread; waits only for the other render-side writer.
    */
    template <typename FillFunction>
    bool writeTable (uint64_t version, FillFunction&& fill)
    {
        const std::lock_guard<std::mutex> lock (writerMutex);

        if (version < newestWrittenVersion)
            return false;

        auto& buffer = tables[static_cast<size_t> (claimWriteTable())];
        fill (buffer);

        for (auto& value : buffer.table)
            value = finiteOrZero (value);

        newestWrittenVersion = version;
        publishWriteTable();
        return true;
    }

    //==============================================================================
    double getSampleRate() const noexcept { return sampleRate; }
    int getCrossfadeLength() const noexcept { return crossfadeLength.load (std::memory_order_relaxed); }
    int getCrossfadePosition() const noexcept { return crossfadePos.load (std::memory_order_relaxed); }
    bool isCrossfading() const noexcept { return crossfading.load(); }

    int getCurrentIndex() const noexcept;
    int getPreviousIndex() const noexcept;
    int getWriteIndex() const noexcept;

    /** True while the write table holds a finished table that the audio thread has not taken. */
    bool isLutReady() const noexcept;

    /**
        A table by index. Safe to read on the audio thread for the current and faded tables, and on
        a render-side thread for the write table once isLutReady() is true and no render runs.
    */
    const LUTBuffer& getTable (int index) const noexcept { return tables[static_cast<size_t> (index)]; }

    /** Audio thread: the current table, and the two faded tables while a crossfade runs. */
    const LUTBuffer& getCurrentTable() const noexcept { return getTable (getCurrentIndex()); }
    const LUTBuffer* getFadeFrom() const noexcept { return fadeFrom; }
    const LUTBuffer* getFadeTo() const noexcept { return fadeTo; }

private:
    // Layout of the hand-over word.
    static constexpr uint32_t currentShift = 0;
    static constexpr uint32_t previousShift = 2;
    static constexpr uint32_t writeShift = 4;
    static constexpr uint32_t indexMask = 3;
    static constexpr uint32_t readyBit = 1u << 6;
    static constexpr uint32_t claimedBit = 1u << 7;

    static constexpr uint32_t makeState (int current, int previous, int write) noexcept
    {
        return (static_cast<uint32_t> (current) << currentShift)
               | (static_cast<uint32_t> (previous) << previousShift)
               | (static_cast<uint32_t> (write) << writeShift);
    }

    static constexpr int field (uint32_t state, uint32_t shift) noexcept
    {
        return static_cast<int> ((state >> shift) & indexMask);
    }

    int claimWriteTable() noexcept;
    void publishWriteTable() noexcept;
    uint32_t takeReadyTable (bool crossfade) noexcept;

    std::array<LUTBuffer, numTables> tables;
    std::atomic<uint32_t> handOver { makeState (0, 1, 2) };
    double sampleRate = 44100.0;
    std::atomic<int32_t> crossfadeLength { 441 };
    std::atomic<int32_t> crossfadePos { 0 };
    std::atomic<bool> crossfading { false };
    std::atomic<bool> nothingToFadeFrom { false };
    const LUTBuffer* fadeFrom = nullptr;
    const LUTBuffer* fadeTo = nullptr;

    std::mutex writerMutex;
    uint64_t newestWrittenVersion = 0;
};

} // namespace dsp_core
