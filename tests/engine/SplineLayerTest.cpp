/*
 * Checks how a SplineLayer stores and hands out anchor lists. Each setAnchors publishes a new list
 * of its own, and getAnchors and getSharedAnchors return the list that is current. A shared handle
 * stays the same, and costs no allocation, until the next publish. A reader on another thread
 * never sees a mix of two lists while a writer keeps publishing.
 */
#include "engine/SplineLayer.h"
#include "support/AllocationCounter.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using dsp_core::SplineAnchor;
using dsp_core::SplineLayer;

namespace
{
TEST (SplineLayer, PublishesCopiesOfTheList)
{
    SplineLayer layer;
    EXPECT_TRUE (layer.getAnchors().empty());
    // An empty layer evaluates to 0 at any x.
    EXPECT_EQ (layer.evaluate (0.3), 0.0);

    std::vector<SplineAnchor> anchors { { -1.0, -1.0, false, 1.0 }, { 1.0, 1.0, true, 1.0 } };
    layer.setAnchors (anchors);
    anchors[0].y = 5.0; // the layer holds its own copy

    const auto read = layer.getAnchors();
    ASSERT_EQ (read.size(), 2u);
    EXPECT_EQ (read[0], (SplineAnchor { -1.0, -1.0, false, 1.0 }));
    EXPECT_TRUE (read[1].hasCustomTangent);

    // The anchors (-1,-1) and (1,1) with tangent 1 describe the line y = x, so every sample must
    // come back as its own x, within rounding.
    for (const double x : { -1.0, -0.25, 0.0, 0.6, 1.0 })
        EXPECT_NEAR (layer.evaluate (x), x, 1e-15);

    // A single anchor gives a constant: every x, on either side of the anchor, evaluates to that
    // anchor's y of 0.5.
    layer.setAnchors ({ { 0.0, 0.5, false, 0.0 } });
    for (const double x : { -1.0, 0.0, 0.99 })
        EXPECT_EQ (layer.evaluate (x), 0.5);
}

TEST (SplineLayer, SharedListIsTheCurrentOneUntilTheNextPublish)
{
    SplineLayer layer;
    layer.setAnchors ({ { -1.0, -1.0, false, 0.0 }, { 1.0, 1.0, false, 0.0 } });

    const auto first = layer.getSharedAnchors();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (*first, layer.getAnchors());

    {
        // Counts allocations while the counter is in scope, so repeated reads with no publish
        // between them must allocate nothing.
        const test_support::ScopedAllocationCounter counter;
        const auto again = layer.getSharedAnchors();
        EXPECT_EQ (again, first) << "no publish in between: the same list";
        EXPECT_EQ (counter.getAllocationCount(), 0u);
    }

    layer.setAnchors (*first);
    const auto second = layer.getSharedAnchors();
    EXPECT_NE (second, first) << "every publish is a new list, even with equal anchors";
    EXPECT_EQ (*second, *first);
    EXPECT_EQ (first->size(), 2u) << "a list handed out stays as it was";
}

/** A list of n anchors, each of whose y is n: a mix of two lists shows as a y that is not the size. */
std::vector<SplineAnchor> listOfSize (size_t n)
{
    // For n = 3 the list is (0,3), (1,3), (2,3), so any anchor whose y differs from the list's
    // size comes from another list.
    std::vector<SplineAnchor> list (n);
    for (size_t k = 0; k < n; ++k)
        list[k] = { static_cast<double> (k), static_cast<double> (n), false, 0.0 };
    return list;
}

TEST (SplineLayer, ReaderOnAnotherThreadAlwaysSeesAWholeList)
{
    SplineLayer layer;
    layer.setAnchors (listOfSize (1));
    std::atomic<bool> done { false };
    std::atomic<int> reads { 0 }, listsSeen { 0 }, torn { 0 };

    std::thread reader ([&]
                        {
                            // Starts at 1 because the list published before the thread starts has
                            // one anchor.
                            size_t lastSize = 1;
                            while (! done.load())
                            {
                                const auto list = layer.getAnchors();
                                for (const auto& a : list)
                                    if (a.y != static_cast<double> (list.size()))
                                        torn.fetch_add (1);

                                // Successive lists differ in size, so a change of size marks a
                                // newly published list.
                                if (list.size() != lastSize)
                                {
                                    lastSize = list.size();
                                    listsSeen.fetch_add (1);
                                }
                                reads.fetch_add (1);
                            } });

    // The writer starts once the reader reads, and goes on until the reader has seen many of its
    // lists: reads and writes overlap. Successive lists differ in size, so each one seen counts.
    size_t n = 1;
    const auto readerHasRead = [&]
    { return reads.load() > 0; };
    const auto readerSawManyLists = [&]
    { return listsSeen.load() >= 2000; };
    const auto yield = []
    { std::this_thread::yield(); };
    const auto writeNextList = [&]
    { layer.setAnchors (listOfSize (++n % 50 + 1)); };

    // The writer only starts once the reader has read at least once, so the two threads overlap;
    // overlapped is true only if both waits succeed.
    const bool overlapped = test_support::repeatUntil (readerHasRead, yield)
                            && test_support::repeatUntil (readerSawManyLists, writeNextList);
    // Stops the reader before join, and before the counts are read.
    done = true;
    reader.join();

    EXPECT_TRUE (overlapped) << listsSeen.load() << " lists seen in " << reads.load() << " reads";
    EXPECT_EQ (torn.load(), 0);
}
} // namespace
