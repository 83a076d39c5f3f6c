#pragma once

#include <cstddef>

namespace test_support
{

/**
    Counts, on the calling thread while it lives, heap allocations (operator new and the malloc
    family: malloc, calloc, realloc, reallocarray, posix_memalign, aligned_alloc, memalign,
    valloc, and their frees) and lock or wait calls (pthread mutex locks, read-write locks,
    condition waits, semaphore waits). Used to show that audio-thread code allocates nothing and
    never blocks. Sanitizer builds keep their own allocator and lock interceptors, so there only
    operator new is counted and the lock count stays 0.
*/
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter() noexcept;
    ~ScopedAllocationCounter();

    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;

    /** Allocations and frees seen on this thread since construction. */
    std::size_t getAllocationCount() const noexcept;
    std::size_t getDeallocationCount() const noexcept;

    /** Lock and wait calls seen on this thread since construction. */
    std::size_t getLockCount() const noexcept;

    /** True where the malloc family and the lock calls are counted too (builds without sanitizers). */
    static bool countsMallocAndLocks() noexcept;

private:
    std::size_t allocationsAtStart;
    std::size_t deallocationsAtStart;
    std::size_t locksAtStart;
    bool wasCounting;
};

} // namespace test_support
