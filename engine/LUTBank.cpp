/*
 * Holds three lookup tables and rotates them between the render-side writers and the audio thread
 * through one atomic word. That word has two bits each for the current, previous and write index,
 * bit 6 for a finished write table and bit 7 for a claim. A writer claims the write table, fills
 * it and publishes it. At a block start the audio thread rotates a published table into the
 * current slot and, unless a prepare came just before, fades to it along a smoothstep curve. Each
 * sample is read through a Catmull-Rom interpolation of four entries, with the table extended past
 * its ends by clamping or by linear continuation.
 */
#include "engine/LUTBank.h"

#include "engine/CatmullRom.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dsp_core
{

namespace
{
    constexpr int lastEntry = LUTBuffer::size - 1;

    // Inputs are limited to this distance from the domain, so every position fits an int64.
    constexpr double inputLimit = 1.0e12;

    constexpr double crossfadeMilliseconds = 50.0;
    // Half the int32 range keeps both the crossfade length and the position counting up to it
    // within int32.
    constexpr double maxCrossfadeLength = static_cast<double> (std::numeric_limits<int32_t>::max() / 2);

    struct TablePosition
    {
        int64_t index;
        double fraction;
    };

    /** pos = (x + 1) * 0.5 * 16383, limited before the integer conversion; NaN reads the table centre. */
    inline TablePosition positionOf (double x) noexcept
    {
        if (std::isnan (x))
            x = 0.0;

        // Example: x = 0 gives pos 8191.5, so index 8191 and fraction 0.5; x = 1 gives index 16383
        // and fraction 0. Truncation goes toward zero, so for pos between -1 and 0 the index is 0
        // and the fraction is negative; pos = index + fraction holds in every case.
        const double pos = (std::clamp (x, -inputLimit, inputLimit) + 1.0) * 0.5 * lastEntry;
        const auto index = static_cast<int64_t> (pos);
        return { index, pos - static_cast<double> (index) };
    }

    /** Entry k of a table, extended beyond its ends by the given mode (0 clamps, others continue linearly). */
    inline double extendedEntry (const LUTBuffer& buffer, int64_t k, bool clampMode) noexcept
    {
        const auto& t = buffer.table;

        // Linear mode continues the slope of the first two entries: k = -2 gives t[0] - 2 (t[1] -
        // t[0]).
        if (k < 0)
            return clampMode ? t.front() : t[0] + static_cast<double> (k) * (t[1] - t[0]);

        if (k > lastEntry)
            return clampMode ? t.back()
                             : t[lastEntry] + static_cast<double> (k - lastEntry) * (t[lastEntry] - t[lastEntry - 1]);

        return t[static_cast<size_t> (k)];
    }

    inline bool isInterior (int64_t i) noexcept
    {
        // Interior means all four entries i - 1..i + 2 lie in 0..16383, so they can be read
        // without extension.
        return i >= 1 && i <= lastEntry - 2;
    }
} // namespace

//==============================================================================
LUTBank::LUTBank() = default;

// These acquire loads pair with the acq_rel updates, so a table published before the load is seen
// with its contents.
int LUTBank::getCurrentIndex() const noexcept { return field (handOver.load (std::memory_order_acquire), currentShift); }
int LUTBank::getPreviousIndex() const noexcept { return field (handOver.load (std::memory_order_acquire), previousShift); }
int LUTBank::getWriteIndex() const noexcept { return field (handOver.load (std::memory_order_acquire), writeShift); }
bool LUTBank::isLutReady() const noexcept { return (handOver.load (std::memory_order_acquire) & readyBit) != 0; }

//==============================================================================
int LUTBank::claimWriteTable() noexcept
{
    // Clearing the ready bit stops the audio thread from taking the table; the claim fails only
    // when the audio thread rotated in between, after which it cannot rotate again.
    auto state = handOver.load (std::memory_order_acquire);

    // A failed exchange reloads state, so the loop retries on whatever the audio thread left. Each
    // attempt sets the claim and clears the ready bit together.
    while (! handOver.compare_exchange_weak (state,
                                             (state & ~readyBit) | claimedBit,
                                             std::memory_order_acq_rel,
                                             std::memory_order_acquire))
    {
    }

    // This is the write index of the word the exchange replaced. It cannot move afterwards,
    // because the audio thread rotates only while the ready bit is set.
    return field (state, writeShift);
}

void LUTBank::publishWriteTable() noexcept
{
    // Claimed -> ready in one step; the audio thread never changes the word while the claim holds.
    handOver.fetch_xor (claimedBit | readyBit, std::memory_order_acq_rel);
}

uint32_t LUTBank::takeReadyTable (bool crossfade) noexcept
{
    auto state = handOver.load (std::memory_order_acquire);

    // During a crossfade a published table waits. Rotating again would turn the table being faded
    // from into the write table, which a render may then overwrite.
    if ((state & readyBit) == 0 || crossfading.load())
        return state;

    const int current = field (state, currentShift);
    const int previous = field (state, previousShift);
    const int write = field (state, writeShift);
    // The write table becomes current, current becomes previous, and previous becomes the next
    // write table; both flag bits end up clear. Example: (0, 1, 2) becomes current 2, previous 0,
    // write 1.
    const auto rotated = makeState (write, current, previous);

    // Fails only when a render reclaimed the table meanwhile; it is then taken at a later block.
    if (! handOver.compare_exchange_strong (state, rotated, std::memory_order_acq_rel, std::memory_order_acquire))
        return state;

    if (crossfade)
    {
        fadeFrom = &tables[static_cast<size_t> (current)];
        fadeTo = &tables[static_cast<size_t> (write)];
        // The position is reset before the flag is set, so the new fade starts at frame 0.
        crossfadePos.store (0, std::memory_order_relaxed);
        crossfading.store (true);
    }
    return rotated;
}

void LUTBank::processBlock (juce::AudioBuffer<double>& buffer) noexcept
{
    // Set by startWithoutCrossfade and consumed here once.
    const bool afterPrepare = nothingToFadeFrom.load (std::memory_order_relaxed);
    if (afterPrepare)
    {
        nothingToFadeFrom.store (false, std::memory_order_relaxed);
        crossfading.store (false);
    }

    // Right after a prepare, a waiting table is swapped in without a fade.
    const auto state = takeReadyTable (! afterPrepare);
    const int numChannels = buffer.getNumChannels();
    const int numFrames = buffer.getNumSamples();
    auto* const* channels = buffer.getArrayOfWritePointers();
    int frame = 0;

    // The fade runs frame by frame across all channels because its position advances once per
    // frame.
    if (crossfading.load())
    {
        // A length of at least 1 keeps the division below defined.
        const int length = std::max (1, crossfadeLength.load (std::memory_order_relaxed));
        int pos = crossfadePos.load (std::memory_order_relaxed);

        for (; frame < numFrames && pos < length; ++frame, ++pos)
        {
            const double t = std::clamp (static_cast<double> (pos) / static_cast<double> (length), 0.0, 1.0);
            // Smoothstep weight: t = 0.25 gives u = 0.15625 and t = 0.5 gives 0.5; its slope is 0
            // at both ends.
            const double u = t * t * (3.0 - 2.0 * t);

            for (int ch = 0; ch < numChannels; ++ch)
            {
                auto& sample = channels[ch][frame];
                sample = lookupCrossfaded (*fadeFrom, *fadeTo, sample, 1.0 - u, u);
            }
        }

        // The position carries across blocks: 2205 frames (50 ms at 44.1 kHz) in blocks of 512
        // frames finish in the fifth block.
        crossfadePos.store (pos, std::memory_order_relaxed);

        if (pos >= length)
            crossfading.store (false);
    }

    if (frame >= numFrames)
        return;

    // Samples are independent, so the rest of the block is read channel by channel.
    const auto& current = tables[static_cast<size_t> (field (state, currentShift))];

    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* samples = channels[ch];
        for (int s = frame; s < numFrames; ++s)
            samples[s] = lookupCubic (current, samples[s]);
    }
}

void LUTBank::setSampleRate (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;

    // Example: 44100 Hz gives 2205 frames. A zero, negative or NaN rate fails the test below and
    // gives 1.
    const double frames = newSampleRate * crossfadeMilliseconds / 1000.0;
    const int length = frames >= 1.0 ? static_cast<int> (std::min (frames, maxCrossfadeLength)) : 1;
    crossfadeLength.store (length, std::memory_order_relaxed);

    // A new, shorter length that the running fade has already passed ends the fade at once.
    if (crossfading.load() && crossfadePos.load (std::memory_order_relaxed) >= length)
        crossfading.store (false);
}

void LUTBank::startWithoutCrossfade() noexcept
{
    nothingToFadeFrom.store (true, std::memory_order_relaxed);
}

//==============================================================================
double LUTBank::lookupCubic (const LUTBuffer& buffer, double x) noexcept
{
    const auto [i, t] = positionOf (x);
    const auto& table = buffer.table;

    // Interior reads take four contiguous entries. p[1] is entry i, so t runs from entry i to
    // entry i + 1.
    if (isInterior (i))
    {
        const auto* p = table.data() + (i - 1);
        return finiteOrZero (catmullRom (p[0], p[1], p[2], p[3], t));
    }

    // Mode 0 clamps; any other value continues linearly.
    const bool clampMode = buffer.extrapolationMode == 0;
    return finiteOrZero (catmullRom (extendedEntry (buffer, i - 1, clampMode),
                                     extendedEntry (buffer, i, clampMode),
                                     extendedEntry (buffer, i + 1, clampMode),
                                     extendedEntry (buffer, i + 2, clampMode),
                                     t));
}

double LUTBank::lookupCrossfaded (const LUTBuffer& from, const LUTBuffer& to, double x, double fromWeight, double toWeight) noexcept
{
    const auto [i, t] = positionOf (x);

    if (isInterior (i))
    {
        const auto* a = from.table.data() + (i - 1);
        const auto* b = to.table.data() + (i - 1);
        return finiteOrZero (catmullRom (a[0] * fromWeight + b[0] * toWeight,
                                         a[1] * fromWeight + b[1] * toWeight,
                                         a[2] * fromWeight + b[2] * toWeight,
                                         a[3] * fromWeight + b[3] * toWeight,
                                         t));
    }

    // Both tables are extended with the mode of 'to', the table being faded in.
    const bool clampMode = to.extrapolationMode == 0;
    const auto blended = [&] (int64_t k)
    {
        return extendedEntry (from, k, clampMode) * fromWeight + extendedEntry (to, k, clampMode) * toWeight;
    };

    return finiteOrZero (catmullRom (blended (i - 1), blended (i), blended (i + 1), blended (i + 2), t));
}

} // namespace dsp_core
