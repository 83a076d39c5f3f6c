/*
 * Interns sample tables under their hash. store() returns the live table with the same hash and
 * equal contents if there is one. Otherwise it drops released entries and adds a copy under the
 * first free key at or above the hash. entries maps a key to its hash and a weak reference,
 * keysByHash maps a hash to every key stored for it, and dropReleasedEntries keeps the two maps in
 * step. Each public call holds the mutex.
 */
#include "editing/SnapshotSampleStore.h"

#include <xxhash.h>

#include <algorithm>

namespace transfer_function_editor
{

uint64_t SnapshotSampleStore::hashSamples (std::span<const double> samples) noexcept
{
    return XXH3_64bits (samples.data(), samples.size_bytes());
}

SnapshotSampleStore::SnapshotSampleStore (HashFunction hash)
    : hashFunction (std::move (hash))
{
}

SnapshotSampleStore::StoredTable SnapshotSampleStore::store (std::span<const double> samples)
{
    const std::lock_guard lock (mutex);

    // An empty span never reaches hashFunction and takes key 0, or the next free key above it.
    const uint64_t hash = samples.empty() ? 0 : hashFunction (samples);

    // One hash may own several keys after collisions, so every candidate is checked against the
    // samples.
    const auto [first, last] = keysByHash.equal_range (hash);
    for (auto it = first; it != last; ++it)
    {
        // Exact comparison: a table holding NaN never matches, not even itself.
        if (auto table = entries.at (it->second).table.lock(); table != nullptr && std::ranges::equal (*table, samples))
            return { it->second, std::move (table) };
    }

    // Released entries are dropped before a key is chosen, so a freed key can be reused and the
    // map does not keep dead entries.
    dropReleasedEntries();

    uint64_t key = hash;
    // Probing upwards: if keys 42 and 43 are held by other tables, a new table with hash 42 gets
    // key 44.
    while (entries.contains (key))
        ++key;

    auto table = std::make_shared<const SampleTable> (samples.begin(), samples.end());
    // The entry keeps its original hash, so dropping it can find its keysByHash pair even when key
    // and hash differ.
    entries.emplace (key, Entry { hash, table });
    keysByHash.emplace (hash, key);
    return { key, std::move (table) };
}

SnapshotSampleStore::SharedTable SnapshotSampleStore::lookup (uint64_t key) const
{
    const std::lock_guard lock (mutex);
    const auto it = entries.find (key);
    // A released entry that has not been dropped yet also gives null.
    return it != entries.end() ? it->second.table.lock() : nullptr;
}

size_t SnapshotSampleStore::size() const
{
    const std::lock_guard lock (mutex);
    return entries.size();
}

void SnapshotSampleStore::dropReleasedEntries()
{
    for (auto it = entries.begin(); it != entries.end();)
    {
        if (! it->second.table.expired())
        {
            ++it;
            continue;
        }

        // Only the pair for this key is erased; other keys under the same hash stay.
        const auto [first, last] = keysByHash.equal_range (it->second.hash);
        for (auto byHash = first; byHash != last; ++byHash)
        {
            if (byHash->second == it->first)
            {
                keysByHash.erase (byHash);
                break;
            }
        }
        // erase returns the next iterator, so the loop can continue while removing.
        it = entries.erase (it);
    }
}

} // namespace transfer_function_editor
