/*
 * Tests a store that keys sample tables by a hash of their contents, so that equal tables share
 * one entry and one shared, read-only vector. Each test stores tables with store(), reads them
 * back by key with lookup() and checks size(). The cases cover reuse under XXH3, the zero key for
 * an empty table, hash collisions, NaN contents, dropping tables that nothing else holds, storing
 * from several threads at once, and a bounded count of tables while a juce::UndoManager with a
 * short history keeps before-and-after snapshots.
 */
#include "editing/SnapshotSampleStore.h"

#include "PaintRig.h"
#include "editing/Snapshot.h"

#include <gtest/gtest.h>
#include <juce_data_structures/juce_data_structures.h>
#include <xxhash.h>

#include <atomic>
#include <deque>
#include <limits>
#include <random>
#include <thread>

using transfer_function_editor::Snapshot;
using transfer_function_editor::SnapshotSampleStore;

namespace
{
using Table = std::vector<double>;

// The three tables have distinct contents and tableC has a different length, so any collision in
// the later tests comes only from the injected hash.
const Table tableA { 0.1, 0.2, 0.3 };
const Table tableB { -0.5, 0.0, 0.5 };
const Table tableC { 1.0, 1.0 };

/** A hash that collides for every table. */
uint64_t constantHash (std::span<const double>) { return 7; }

// Storing a copy of tableA must reach the existing entry, so both results share one key and one
// table pointer. The key is XXH3-64 over the raw bytes of the doubles, which is 3 × 8 = 24 bytes
// here.
TEST (SnapshotSampleStore, TheSameTableStoredTwiceIsOneEntryUnderItsXxh3Hash)
{
    SnapshotSampleStore store;

    const auto first = store.store (tableA);
    // Table (tableA) is a separate temporary with equal contents, so the match must be made by
    // value and not by address.
    const auto second = store.store (Table (tableA));

    EXPECT_EQ (first.key, XXH3_64bits (tableA.data(), tableA.size() * sizeof (double)));
    EXPECT_EQ (second.key, first.key);
    EXPECT_EQ (second.table, first.table);
    EXPECT_EQ (store.size(), 1u);
    EXPECT_EQ (*store.lookup (first.key), tableA);
}

// The injected hash counts its calls and otherwise defers to the store's own hashSamples. An empty
// table must get key 0 without a single call, and lookup (0) must then return an empty table.
TEST (SnapshotSampleStore, AnEmptyTableHashesToZeroWithoutCallingTheHash)
{
    int calls = 0;
    SnapshotSampleStore store ([&calls] (std::span<const double> samples)
                               { ++calls; return SnapshotSampleStore::hashSamples (samples); });

    const auto stored = store.store (Table {});

    EXPECT_EQ (stored.key, 0u);
    EXPECT_EQ (calls, 0);
    EXPECT_TRUE (store.lookup (0)->empty());
}

// Every table hashes to 7 here. The first table keeps key 7, the second must be given some other
// key, and each lookup must still return its own contents.
TEST (SnapshotSampleStore, ACollisionKeepsBothTablesRestorable)
{
    SnapshotSampleStore store (&constantHash);

    auto a = store.store (tableA);
    const auto b = store.store (tableB);

    EXPECT_EQ (a.key, 7u);
    EXPECT_NE (b.key, a.key);
    EXPECT_EQ (*store.lookup (a.key), tableA);
    EXPECT_EQ (*store.lookup (b.key), tableB);

    // Storing either again finds its own entry.
    EXPECT_EQ (store.store (tableA).key, a.key);
    EXPECT_EQ (store.store (tableB).key, b.key);
    EXPECT_EQ (store.size(), 2u);

    // A key freed by a released table does not hide the colliding table stored after it.
    const auto c = store.store (tableC);
    // After this reset, a holds no pointer and the results of the repeated store calls above were
    // discarded, so no copy of tableA is held outside the store.
    a.table.reset();
    EXPECT_EQ (store.store (tableB).key, b.key);
    EXPECT_EQ (store.store (tableC).key, c.key);
}

// A NaN compares unequal to itself, so a table holding one never equals a stored table. Each store
// call therefore makes a new entry with its own key and pointer, and both entries stay reachable
// by lookup.
TEST (SnapshotSampleStore, ATableHoldingNaNNeverMatchesAndEachCopyStaysRestorable)
{
    SnapshotSampleStore store;
    const Table withNaN { 0.0, std::numeric_limits<double>::quiet_NaN() };

    const auto first = store.store (withNaN);
    const auto second = store.store (withNaN);

    EXPECT_NE (second.key, first.key);
    EXPECT_NE (second.table, first.table);
    EXPECT_EQ (store.lookup (first.key), first.table);
    EXPECT_EQ (store.lookup (second.key), second.table);
}

// The weak_ptr watches the table without keeping it alive. Its expiry after the reset shows that
// the store itself keeps no strong reference, and lookup of the old key must return nullptr.
// Storing tableB afterwards leaves size 1, so the dead entry does not linger.
TEST (SnapshotSampleStore, ATableNoSnapshotHoldsIsReleased)
{
    SnapshotSampleStore store;
    auto a = store.store (tableA);
    const auto aKey = a.key;
    std::weak_ptr<const Table> watch = a.table;

    a.table.reset();
    EXPECT_TRUE (watch.expired());
    EXPECT_EQ (store.lookup (aKey), nullptr);

    const auto b = store.store (tableB);
    EXPECT_EQ (store.size(), 1u);
    EXPECT_EQ (*store.lookup (b.key), tableB);
}

// The keys are fixed first on one thread. Four threads then store the three tables 200 times each,
// which is 2400 calls, and count any key that differs. Because held keeps every table alive, each
// call must hit an existing entry and the size stays 3.
TEST (SnapshotSampleStore, ThreadsStoringTheSameTablesAgreeOnTheirKeys)
{
    SnapshotSampleStore store;
    const std::vector<Table> tables { tableA, tableB, tableC };
    std::vector<SnapshotSampleStore::StoredTable> held;
    for (const auto& table : tables)
        held.push_back (store.store (table));

    std::vector<std::thread> threads;
    std::atomic<int> mismatches { 0 };
    for (int t = 0; t < 4; ++t)
        threads.emplace_back ([&]
                              {
                                  for (int round = 0; round < 200; ++round)
                                      for (size_t i = 0; i < tables.size(); ++i)
                                          if (store.store (tables[i]).key != held[i].key)
                                              ++mismatches; });
    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (mismatches.load(), 0);
    EXPECT_EQ (store.size(), 3u);
}

//==============================================================================
/** An undo step as the controller records it: two snapshots, one unit. */
class SnapshotPairAction : public juce::UndoableAction
{
public:
    SnapshotPairAction (Snapshot b, Snapshot a)
        : before (std::move (b))
        , after (std::move (a))
    {
    }

    // perform and undo do nothing but report success. The action exists only so the UndoManager
    // keeps both snapshots, and through them their tables, for as long as it keeps the step. One
    // unit per action makes the unit limit a step limit.
    bool perform() override { return true; }
    bool undo() override { return true; }
    int getSizeInUnits() override { return 1; }

    Snapshot before;
    Snapshot after;
};

// The stored key and the shared table are moved into a fresh Snapshot, which makes the snapshot
// one of the holders that keep the table in the store.
Snapshot captureBaseLayer (const dsp_core::LayeredTransferFunction& model, SnapshotSampleStore& store)
{
    Snapshot snapshot;
    auto stored = store.store (model.getBaseLayerSamples());
    snapshot.baseLayerHash = stored.key;
    snapshot.baseLayer = std::move (stored.table);
    return snapshot;
}

TEST (SnapshotSampleStore, StaysBoundedOverTenThousandStrokesWithAFiftyStepHistory)
{
    constexpr int historySteps = 50;
    constexpr int strokes = 10000;
    constexpr size_t mostTablesHeld = 2 * historySteps + 2; // both snapshots of every step, plus the stroke in hand

    test_support::PaintRig rig;
    SnapshotSampleStore store;
    juce::UndoManager undoManager;
    // With one unit per action, at most 50 units are kept, so older steps and their snapshots are
    // dropped as new ones arrive.
    undoManager.setMaxNumberOfStoredUnits (historySteps, historySteps);

    // The fixed seed makes the stroke positions and heights the same on every run.
    std::mt19937 random (9);
    std::uniform_real_distribution<double> unit (0.0, 1.0);
    std::deque<uint64_t> keptKeys;
    uint64_t firstKey = 0;

    for (int stroke = 0; stroke < strokes; ++stroke)
    {
        // Each stroke's after usually has the same contents as the next stroke's before, so the
        // two share one entry; that reuse is what keeps the count within the bound.
        auto before = captureBaseLayer (*rig.model, store);
        rig.beginStroke();
        const double x = unit (random);
        rig.handler.paintAt (x, unit (random));
        rig.handler.paintAt (x + 0.01, unit (random));
        auto after = captureBaseLayer (*rig.model, store);

        // keptKeys mirrors the undo history and holds the before keys of the latest 50 strokes.
        // firstKey is the table from before any painting, which must be gone by the end.
        if (stroke == 0)
            firstKey = before.baseLayerHash;
        keptKeys.push_back (before.baseLayerHash);
        if (keptKeys.size() > historySteps)
            keptKeys.pop_front();

        undoManager.beginNewTransaction ("Paint Stroke");
        undoManager.perform (new SnapshotPairAction (std::move (before), std::move (after)));

        // The size is checked after every stroke, so any growth past the bound fails at the stroke
        // where it happens.
        ASSERT_LE (store.size(), mostTablesHeld) << "after stroke " << stroke;
    }

    EXPECT_EQ (undoManager.getNumberOfUnitsTakenUpByStoredCommands(), historySteps);
    EXPECT_EQ (store.lookup (firstKey), nullptr);
    for (const auto key : keptKeys)
        EXPECT_NE (store.lookup (key), nullptr); // every step still in the history restores
}
} // namespace
