#pragma once

#include <cstddef>

namespace test_support
{

/**
    Counts heap allocations (global operator new and malloc-family calls made through it) on the
    calling thread while it lives. Used to show that audio-thread code allocates nothing.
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

private:
    std::size_t allocationsAtStart;
    std::size_t deallocationsAtStart;
    bool wasCounting;
};

} // namespace test_support
