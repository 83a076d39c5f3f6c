#include "editing/SnapshotSampleStore.h"

#include <gtest/gtest.h>
#include <xxhash.h>

#include <atomic>
#include <limits>
#include <thread>

using transfer_function_editor::SnapshotSampleStore;

namespace
{
using Table = std::vector<double>;

const Table tableA { 0.1, 0.2, 0.3 };
const Table tableB { -0.5, 0.0, 0.5 };
const Table tableC { 1.0, 1.0 };

/** A hash that collides for every table. */
uint64_t constantHash (std::span<const double>) { return 7; }

TEST (SnapshotSampleStore, TheSameTableStoredTwiceIsOneEntryUnderItsXxh3Hash)
{
    SnapshotSampleStore store;

    const auto first = store.store (tableA);
    const auto second = store.store (Table (tableA));

    EXPECT_EQ (first.key, XXH3_64bits (tableA.data(), tableA.size() * sizeof (double)));
    EXPECT_EQ (second.key, first.key);
    EXPECT_EQ (second.table, first.table);
    EXPECT_EQ (store.size(), 1u);
    EXPECT_EQ (*store.lookup (first.key), tableA);
}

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
    a.table.reset();
    EXPECT_EQ (store.store (tableB).key, b.key);
    EXPECT_EQ (store.store (tableC).key, c.key);
}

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

} // namespace
