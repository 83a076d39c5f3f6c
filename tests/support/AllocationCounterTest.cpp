/*
 * Checks with GoogleTest that ScopedAllocationCounter sees only what happens after it is built.
 * Outside sanitizer builds it also checks that malloc-family calls, JUCE's malloc-backed HeapBlock
 * and AudioBuffer, and locks and condition waits show up in the counts. A table of cases runs each
 * action inside its own counter and compares the counts once that counter is gone.
 */
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

using test_support::ScopedAllocationCounter;

namespace
{
// A store to a volatile cannot be removed, so the compiler keeps each malloc and free pair in the
// cases.
const void* volatile sink = nullptr;

/** Passes memory through a volatile, so that the compiler cannot drop the allocation; frees what it owns. */
void keep (void* owned, const void* borrowed = nullptr)
{
    // A borrowed pointer is only stored, never freed, because its owner releases it.
    sink = owned != nullptr ? owned : borrowed;
    std::free (owned);
}
} // namespace

TEST (ScopedAllocationCounter, SeesAllocationsOnlyInsideItsScope)
{
    // Allocated before the counter exists, so it is not counted, but freeing it inside the scope
    // is: counts follow the thread and time of the call, not the owner.
    auto before = std::make_unique<int> (1);

    ScopedAllocationCounter counter;
    EXPECT_EQ (counter.getAllocationCount(), 0u);

    std::vector<double> v (100);
    before.reset();

    // One allocation for the vector's 100 doubles; the vector is still alive, so its own free is
    // not counted yet.
    EXPECT_EQ (counter.getAllocationCount(), 1u);
    EXPECT_EQ (counter.getDeallocationCount(), 1u);
}

// JUCE's HeapBlock and AudioBuffer allocate with malloc, not operator new.
TEST (ScopedAllocationCounter, SeesTheMallocFamilyAndLocks)
{
    if (! ScopedAllocationCounter::countsMallocAndLocks())
        GTEST_SKIP() << "sanitizer builds keep their own allocator and lock interceptors";

    struct Case
    {
        const char* name;
        std::function<void()> action;
        // Expected counts for the case; allocations and deallocations must match exactly, and
        // locks are a lower bound.
        size_t allocations, deallocations, locks;
    };

    std::mutex mutex;
    std::condition_variable condition;

    const Case cases[] = {
        { "malloc and free", []
          { keep (std::malloc (16)); },
          1,
          1,
          0 },
        { "calloc", []
          { keep (std::calloc (4, 4)); },
          1,
          1,
          0 },
        { "realloc", []
          { keep (std::realloc (nullptr, 32)); },
          1,
          1,
          0 },
        { "posix_memalign", []
          {
              void* p = nullptr;
              // keep runs only when posix_memalign returns 0; on failure p stays null and the
              // expected counts would not be met.
              if (posix_memalign (&p, 64, 100) == 0)
                  keep (p);
          },
          1,
          1,
          0 },
        { "aligned_alloc", []
          { keep (std::aligned_alloc (64, 128)); },
          1,
          1,
          0 },
        { "juce::HeapBlock", []
          {
              juce::HeapBlock<float> block (256);
              // The block frees its memory when the lambda returns, still inside the counter,
              // which gives the one deallocation.
              keep (nullptr, block.get());
          },
          1,
          1,
          0 },
        { "juce::AudioBuffer", []
          {
              juce::AudioBuffer<double> buffer (2, 64);
              keep (nullptr, buffer.getWritePointer (0));
          },
          1,
          1,
          0 },
        { "std::mutex", [&]
          { const std::lock_guard<std::mutex> lock (mutex); },
          0,
          0,
          1 },
        { "juce::CriticalSection", []
          {
              juce::CriticalSection section;
              const juce::ScopedLock lock (section);
          },
          0,
          0,
          1 },
        { "condition wait", [&]
          {
              std::unique_lock<std::mutex> lock (mutex);
              // Expects at least two lock calls: unique_lock locking the mutex and the timed wait.
              // Nothing notifies, so the wait ends after 1 microsecond.
              condition.wait_for (lock, std::chrono::microseconds (1));
          },
          0,
          0,
          2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        size_t allocations = 0, deallocations = 0, locks = 0;
        {
            // The counter lives in an inner block and its counts are copied out, so the EXPECT
            // macros run after counting has stopped and their own allocations are not counted.
            ScopedAllocationCounter counter;
            c.action();
            allocations = counter.getAllocationCount();
            deallocations = counter.getDeallocationCount();
            locks = counter.getLockCount();
        }
        EXPECT_EQ (allocations, c.allocations);
        EXPECT_EQ (deallocations, c.deallocations);
        // Locks are checked with EXPECT_GE, so additional lock calls made inside an action still
        // pass.
        EXPECT_GE (locks, c.locks);
    }
}
