#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

TEST (ScopedAllocationCounter, SeesAllocationsOnlyInsideItsScope)
{
    auto before = std::make_unique<int> (1);

    test_support::ScopedAllocationCounter counter;
    EXPECT_EQ (counter.getAllocationCount(), 0u);

    std::vector<double> v (100);
    before.reset();

    EXPECT_EQ (counter.getAllocationCount(), 1u);
    EXPECT_EQ (counter.getDeallocationCount(), 1u);
}
