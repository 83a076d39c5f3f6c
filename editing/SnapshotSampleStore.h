#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <unordered_map>
#include <vector>

namespace transfer_function_editor
{

/**
    Interns base tables for snapshots under their XXH3-64 hash. Identical tables share one copy.
    The store only watches its tables: whoever keeps a snapshot keeps the table alive, and a table
    no snapshot holds any more is released and its entry dropped. A different table whose hash is
    already taken is stored under the next free key, so every key names exactly one table.
    Thread-safe; the returned tables are immutable and may be read without the lock.
*/
class SnapshotSampleStore
{
public:
    using SampleTable = std::vector<double>;
    using SharedTable = std::shared_ptr<const SampleTable>;
    using HashFunction = std::function<uint64_t (std::span<const double>)>;

    /** What store() hands back: the key to keep in the snapshot and the reference that keeps the table. */
    struct StoredTable
    {
        uint64_t key = 0;
        SharedTable table;
    };

    /** XXH3-64 with the default seed and secret over the samples' bytes. */
    static uint64_t hashSamples (std::span<const double> samples) noexcept;

    /** Tests pass their own hash to force collisions. */
    explicit SnapshotSampleStore (HashFunction hashFunction = &SnapshotSampleStore::hashSamples);

    SnapshotSampleStore (const SnapshotSampleStore&) = delete;
    SnapshotSampleStore& operator= (const SnapshotSampleStore&) = delete;

    /** Interns a copy of the samples (an empty table hashes to 0) and returns its key and the shared table. */
    StoredTable store (std::span<const double> samples);

    /** The table under a key, or null when no live table has that key. */
    SharedTable lookup (uint64_t key) const;

    /** Entries currently held, released tables not yet dropped included. */
    size_t size() const;

private:
    struct Entry
    {
        uint64_t hash;
        std::weak_ptr<const SampleTable> table;
    };

    void dropReleasedEntries();

    HashFunction hashFunction;
    mutable std::mutex mutex;
    std::unordered_map<uint64_t, Entry> entries; // by key
    std::unordered_multimap<uint64_t, uint64_t> keysByHash;
};

} // namespace transfer_function_editor
