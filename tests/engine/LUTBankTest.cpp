/*
 * Tests LUTBank, which keeps numTables tables in rotating current, previous and write slots.
 * writeTable renders a versioned table into the write slot. processBlock takes a ready table at
 * the start of a block and crossfades to it over fifty milliseconds of frames with a smoothstep
 * weight. lookupCubic and lookupCrossfaded read a table by Catmull-Rom interpolation over x in
 * [-1, 1]; beyond that range they clamp or extrapolate linearly.
 */
#include "engine/LUTBank.h"
#include "engine/CatmullRom.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using dsp_core::LUTBank;
using dsp_core::LUTBuffer;

namespace
{
constexpr int last = LUTBuffer::size - 1;
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The version argument passed to writeTable decides whether the render is accepted. The lambda
// also stamps that version and the extrapolation mode into the table.
void publishConstant (LUTBank& bank, uint64_t version, double value, int32_t mode = 0)
{
    bank.writeTable (version, [&] (LUTBuffer& t)
                     {
                         t.table.fill (value);
                         t.version = version;
                         t.extrapolationMode = mode; });
}

/** Runs one block of numFrames frames, every channel holding x, and returns channel 0. */
std::vector<double> processFrames (LUTBank& bank, int numFrames, double x = 0.3, int numChannels = 2)
{
    juce::AudioBuffer<double> buffer (numChannels, numFrames);
    for (int ch = 0; ch < numChannels; ++ch)
        for (int s = 0; s < numFrames; ++s)
            buffer.setSample (ch, s, x);

    bank.processBlock (buffer);

    std::vector<double> out;
    for (int s = 0; s < numFrames; ++s)
    {
        for (int ch = 1; ch < numChannels; ++ch)
            EXPECT_EQ (buffer.getSample (ch, s), buffer.getSample (0, s));
        out.push_back (buffer.getSample (0, s));
    }
    return out;
}

// smoothstep(0.25) = 0.0625 * 2.5 = 0.15625, which is the new table's weight a quarter of the way
// through a fade.
double smoothstep (double t) { return t * t * (3.0 - 2.0 * t); }

//==============================================================================
struct CurvedTable
{
    CurvedTable (int32_t mode)
    {
        // sin(0.001 j) plus a small ramp makes the table curved. Cubic interpolation, clamping and
        // the end slopes therefore give distinct values.
        for (int j = 0; j < LUTBuffer::size; ++j)
            buffer->table[static_cast<size_t> (j)] = std::sin (0.001 * j) + 1.0e-4 * j;
        buffer->extrapolationMode = mode;
    }

    double operator[] (int j) const { return buffer->table[static_cast<size_t> (j)]; }

    // A LUTBuffer holds LUTBuffer::size doubles, which is 16384 by the index arithmetic below, so
    // it is kept on the heap.
    std::unique_ptr<LUTBuffer> buffer = std::make_unique<LUTBuffer>();
};

TEST (LUTBankLookup, ReadsEntriesEndsAndExtrapolatesBeyondThem)
{
    const CurvedTable clampTable (0), linearTable (1);
    const auto& t = clampTable;

    struct Case
    {
        const char* name;
        const CurvedTable& table;
        double x;
        double expected;
    };

    // x maps to index (x + 1) / 2 * 16383. x = 0 gives 8191.5, which is read between entries 8191
    // and 8192 with t = 0.5. x = 1.5 gives 20478.75 and x = -1.5 gives -4095.75. Mode 1 extends
    // these along the end slope, and mode 0 clamps them to the end entry.
    const Case cases[] = {
        { "x = -1 reads entry 0", clampTable, -1.0, t[0] },
        { "x = 1 reads the last entry", clampTable, 1.0, t[last] },
        { "x = 0 is between 8191 and 8192", clampTable, 0.0, dsp_core::catmullRom (t[8190], t[8191], t[8192], t[8193], 0.5) },
        { "clamp beyond +1", clampTable, 1.5, t[last] },
        { "clamp below -1", clampTable, -1.5, t[0] },
        { "linear beyond +1", linearTable, 1.5, t[last] + (20478.75 - last) * (t[last] - t[last - 1]) },
        { "linear below -1", linearTable, -1.5, t[0] + (-4095.75) * (t[1] - t[0]) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_NEAR (LUTBank::lookupCubic (*c.table.buffer, c.x), c.expected, 1e-9);
        EXPECT_NEAR (LUTBank::lookupCrossfaded (*c.table.buffer, *c.table.buffer, c.x, 0.5, 0.5), c.expected, 1e-9);
    }
}

TEST (LUTBankLookup, AnyInputGivesAFiniteValueWithoutAWildIndex)
{
    // The inputs include NaN, both infinities, the extreme finite doubles and a denormal. None of
    // them may produce an out-of-range index.
    const double inputs[] = { nan, -nan, inf, -inf, 1.0e300, -1.0e300, std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(), 1.0e12, -4.0e18, std::numeric_limits<double>::denorm_min() };

    // Neighbouring entries differ by 2e300, and extrapolation multiplies that difference by large
    // distances, yet every read must stay finite.
    auto huge = std::make_unique<LUTBuffer>();
    huge->table.fill (1.0e300);
    huge->table[last] = -1.0e300;

    for (const int32_t mode : { 0, 1 })
    {
        const CurvedTable curved (mode);
        huge->extrapolationMode = mode;

        for (const double x : inputs)
        {
            SCOPED_TRACE (testing::Message() << "mode " << mode << ", x " << x);
            EXPECT_TRUE (std::isfinite (LUTBank::lookupCubic (*curved.buffer, x)));
            EXPECT_TRUE (std::isfinite (LUTBank::lookupCubic (*huge, x)));
            EXPECT_TRUE (std::isfinite (LUTBank::lookupCrossfaded (*curved.buffer, *huge, x, 0.5, 0.5)));
        }

        // NaN reads the table centre.
        EXPECT_EQ (LUTBank::lookupCubic (*curved.buffer, nan), LUTBank::lookupCubic (*curved.buffer, 0.0));
    }
}

TEST (LUTBankLookup, ACrossfadedReadExtendsBothTablesByTheNewTablesMode)
{
    const CurvedTable clampTable (0), linearTable (1);

    // Weight 1 on the clamping table: it is read as if it extrapolated linearly.
    EXPECT_NEAR (LUTBank::lookupCrossfaded (*clampTable.buffer, *linearTable.buffer, 1.5, 1.0, 0.0),
                 LUTBank::lookupCubic (*linearTable.buffer, 1.5),
                 1e-9);
    // With the tables swapped, the clamping table is the new one, so its mode applies. The linear
    // table is then clamped to its last entry, which equals clampTable[last] because both tables
    // hold the same values.
    EXPECT_NEAR (LUTBank::lookupCrossfaded (*linearTable.buffer, *clampTable.buffer, 1.5, 1.0, 0.0),
                 clampTable[last],
                 1e-12);
}

//==============================================================================
TEST (LUTBank, StartsWithIdentityTablesAndNothingReady)
{
    LUTBank bank;

    // The slots start as current 0, previous 1 and write 2. Every table starts as version 0
    // holding a ramp from -1 to 1, so audio passes through unchanged.
    EXPECT_EQ (bank.getCurrentIndex(), 0);
    EXPECT_EQ (bank.getPreviousIndex(), 1);
    EXPECT_EQ (bank.getWriteIndex(), 2);
    EXPECT_FALSE (bank.isLutReady());
    EXPECT_FALSE (bank.isCrossfading());
    EXPECT_EQ (bank.getCrossfadeLength(), 441);

    for (int i = 0; i < LUTBank::numTables; ++i)
    {
        EXPECT_EQ (bank.getTable (i).version, 0u);
        EXPECT_EQ (bank.getTable (i).table[0], -1.0);
        EXPECT_EQ (bank.getTable (i).table[last], 1.0);
    }

    const auto out = processFrames (bank, 8, 0.37);
    for (const double y : out)
        EXPECT_NEAR (y, 0.37, 1e-12);
}

TEST (LUTBank, CrossfadeLengthIsFiftyMillisecondsOfFramesAndAtLeastOne)
{
    const struct
    {
        double rate;
        int expected;
    } cases[] = {
        { 44100.0, 2205 },
        { 48000.0, 2400 },
        { 80.0, 4 },
        { 39.0, 1 },
        { 10.0, 1 },
        { 0.0, 1 },
        { -48000.0, 1 },
        { nan, 1 },
        { 1.0e300, std::numeric_limits<int32_t>::max() / 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        LUTBank bank;
        bank.setSampleRate (c.rate);
        EXPECT_EQ (bank.getCrossfadeLength(), c.expected);
    }
}

TEST (LUTBank, ARenderReclaimsAnUntakenTableAndSkipsStaleVersions)
{
    LUTBank bank;
    // At 20 Hz a fade lasts a single frame.
    bank.setSampleRate (20.0); // one-frame fades

    publishConstant (bank, 3, 3.0);
    // v5 goes into the same slot as v3, because the audio side never took v3.
    const int writeIndex = bank.getWriteIndex();
    publishConstant (bank, 5, 5.0);

    EXPECT_EQ (bank.getWriteIndex(), writeIndex);
    EXPECT_TRUE (bank.isLutReady());

    // Version 4 is older than the waiting v5, so writeTable refuses it and the slot keeps v5.
    EXPECT_FALSE (bank.writeTable (4, [] (LUTBuffer& t)
                                   { t.table.fill (4.0); }))
        << "an older version is not rendered";
    EXPECT_EQ (bank.getTable (writeIndex).version, 5u);

    // The first of these two frames takes the table and fades for one frame. Afterwards the former
    // write slot is current and nothing is ready.
    processFrames (bank, 2);
    EXPECT_EQ (bank.getCurrentIndex(), writeIndex);
    EXPECT_FALSE (bank.isLutReady());
    EXPECT_EQ (processFrames (bank, 1)[0], 5.0);
}

TEST (LUTBank, NonFiniteEntriesAreWrittenAsZero)
{
    LUTBank bank;
    bank.writeTable (1, [] (LUTBuffer& t)
                     {
                         t.table.fill (0.5);
                         t.table[10] = nan;
                         t.table[20] = inf;
                         t.table[30] = -inf; });

    // writeTable stores NaN and both infinities as 0 and leaves finite entries untouched.
    const auto& written = bank.getTable (bank.getWriteIndex());
    for (const int j : { 10, 20, 30 })
        EXPECT_EQ (written.table[static_cast<size_t> (j)], 0.0);
    EXPECT_EQ (written.table[11], 0.5);
}

//==============================================================================
/** A bank whose current table holds the constant 1 and whose crossfade lasts 4 frames. */
class LUTBankCrossfade : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // 80 Hz gives 4-frame fades. Eight frames take v1 and finish its fade, so each test starts
        // steady on the constant 1.
        bank.setSampleRate (80.0);
        publishConstant (bank, 1, 1.0);
        processFrames (bank, 8);
        ASSERT_FALSE (bank.isCrossfading());
        ASSERT_EQ (bank.getCurrentTable().version, 1u);
    }

    // Gives the expected output t of the way through a fade. For t = 0.25 from 1 to 3, that is 1 +
    // 2 * 0.15625 = 1.3125.
    static double blend (double from, double to, double t)
    {
        const double u = smoothstep (t);
        return from * (1.0 - u) + to * u;
    }

    LUTBank bank;
};

TEST_F (LUTBankCrossfade, WeightsFollowTheSmoothstepAndTheFadeEndsMidBlock)
{
    publishConstant (bank, 2, 3.0);
    const auto out = processFrames (bank, 7);

    // Frame 0 has weight 0 and frames 1 to 3 take smoothstep of 0.25 to 0.75. At frame 4 the
    // position reaches the length of 4 and the new table stands alone.
    const double expected[] = { 1.0, blend (1, 3, 0.25), blend (1, 3, 0.5), blend (1, 3, 0.75), 3.0, 3.0, 3.0 };
    for (size_t f = 0; f < out.size(); ++f)
        EXPECT_NEAR (out[f], expected[f], 1e-12) << "frame " << f;

    EXPECT_EQ (out[0], 1.0) << "the first faded frame is the old table";
    EXPECT_FALSE (bank.isCrossfading());
    EXPECT_EQ (bank.getCrossfadePosition(), 4);
}

TEST_F (LUTBankCrossfade, ATableReadyDuringAFadeWaitsForTheFadeToEnd)
{
    publishConstant (bank, 2, 3.0);
    EXPECT_EQ (processFrames (bank, 2)[1], blend (1, 3, 0.25));

    // v3 is rendered while v2 is still fading in. It waits as ready rather than cutting the
    // running fade short.
    publishConstant (bank, 3, 5.0);
    EXPECT_TRUE (bank.isLutReady());

    EXPECT_NEAR (processFrames (bank, 1)[0], blend (1, 3, 0.5), 1e-12);
    EXPECT_NEAR (processFrames (bank, 1)[0], blend (1, 3, 0.75), 1e-12);
    EXPECT_FALSE (bank.isCrossfading());
    EXPECT_TRUE (bank.isLutReady()) << "not taken in the block where the fade ended";

    // The block after the fade ended takes v3 and fades it in from v2 at the usual rate.
    const auto next = processFrames (bank, 6);
    EXPECT_EQ (next[0], 3.0);
    EXPECT_NEAR (next[1], blend (3, 5, 0.25), 1e-12);
    EXPECT_EQ (next[5], 5.0);
    EXPECT_EQ (bank.getCurrentTable().version, 3u);
}

TEST_F (LUTBankCrossfade, APrepareThatShortensTheLengthBelowThePositionEndsTheFade)
{
    // 2000 Hz gives 100 frames, so after 10 frames the fade position is 10.
    bank.setSampleRate (2000.0); // 100 frames
    publishConstant (bank, 2, 3.0);
    processFrames (bank, 10);

    bank.setSampleRate (400.0); // 20 frames: still ahead of the position
    EXPECT_TRUE (bank.isCrossfading());

    bank.setSampleRate (80.0); // 4 frames: behind it
    EXPECT_FALSE (bank.isCrossfading());
    EXPECT_EQ (processFrames (bank, 3)[0], 3.0);
}

// Nothing sounds across a prepare: the first block after it starts on the newest table outright,
// and only tables that arrive while audio runs fade in.
TEST_F (LUTBankCrossfade, TheFirstBlockAfterAPrepareTakesAWaitingTableWithoutAFade)
{
    publishConstant (bank, 2, 3.0);
    bank.setSampleRate (80.0);
    bank.startWithoutCrossfade();

    const auto first = processFrames (bank, 3);
    EXPECT_EQ (first[0], 3.0);
    EXPECT_EQ (first[2], 3.0);
    EXPECT_FALSE (bank.isCrossfading());
    EXPECT_EQ (bank.getCurrentTable().version, 2u);

    publishConstant (bank, 3, 5.0);
    const auto later = processFrames (bank, 5);
    EXPECT_EQ (later[0], 3.0) << "a table ready while audio runs still fades in";
    EXPECT_NEAR (later[1], blend (3, 5, 0.25), 1e-12);
    EXPECT_EQ (later[4], 5.0);
}

TEST_F (LUTBankCrossfade, APrepareEndsARunningFadeAndTakesTheTableWaitingBehindIt)
{
    // After two frames v2 is mid-fade and v3 waits behind it. The prepare drops that fade, and the
    // next block plays v3 from its first frame.
    publishConstant (bank, 2, 3.0);
    processFrames (bank, 2);
    publishConstant (bank, 3, 5.0);
    ASSERT_TRUE (bank.isCrossfading());

    bank.startWithoutCrossfade();
    EXPECT_EQ (processFrames (bank, 2), (std::vector<double> { 5.0, 5.0 }));
    EXPECT_FALSE (bank.isCrossfading());
}

TEST_F (LUTBankCrossfade, APrepareWithNoTableWaitingLeavesTheNextOneToFade)
{
    // With no table waiting, the prepare has nothing to take, so a table published later still
    // fades in as usual.
    bank.startWithoutCrossfade();
    EXPECT_EQ (processFrames (bank, 2)[1], 1.0);

    publishConstant (bank, 2, 3.0);
    const auto out = processFrames (bank, 2);
    EXPECT_EQ (out[0], 1.0);
    EXPECT_NEAR (out[1], blend (1, 3, 0.25), 1e-12);
}

TEST_F (LUTBankCrossfade, ALengthBelowOneFrameFadesOverOneFrame)
{
    // 5 Hz gives 0.25 frames, which is raised to one. Frame 0 is the old table and frame 1 is
    // already the new one.
    bank.setSampleRate (5.0);
    publishConstant (bank, 2, 3.0);

    const auto out = processFrames (bank, 3);
    EXPECT_EQ (out[0], 1.0);
    EXPECT_EQ (out[1], 3.0);
    EXPECT_FALSE (bank.isCrossfading());
}

//==============================================================================
TEST (LUTBank, ProcessBlockAllocatesNothingIncludingARotation)
{
    LUTBank bank;
    // This gives a 100-frame fade. Eight blocks of 64 frames finish it, leaving the position at
    // 100.
    bank.setSampleRate (2000.0);
    publishConstant (bank, 1, 0.25);

    juce::AudioBuffer<double> buffer (2, 64);
    const int before = bank.getCurrentIndex();
    size_t allocations = 0, locks = 0;

    {
        // While the counter is in scope it records heap allocations, deallocations and lock
        // acquisitions.
        test_support::ScopedAllocationCounter counter;
        for (int block = 0; block < 8; ++block)
        {
            buffer.clear();
            // A NaN sample in each block runs the non-finite input path under the counter as well.
            buffer.setSample (0, 0, nan);
            bank.processBlock (buffer);
        }
        allocations = counter.getAllocationCount() + counter.getDeallocationCount();
        locks = counter.getLockCount();
    }

    EXPECT_NE (bank.getCurrentIndex(), before) << "a table was rotated in";
    EXPECT_EQ (bank.getCrossfadePosition(), 100);
    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (locks, 0u);
}
} // namespace
