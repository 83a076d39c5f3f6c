#include "ui/editing/SplineAnchorSets.h"

#include <gtest/gtest.h>

namespace
{
using dsp_core::SplineAnchor;
using Anchors = std::vector<SplineAnchor>;

TEST (FindMirrorPairs, PairsEachAnchorWithItsNegationButNeverWithItselfOrTheOrigin)
{
    // Anchor 2 lies within tolerance of its own negation.
    const Anchors nearCentre { { -1.0, -1.0 }, { -0.5, -0.2 }, { 0.00002, 0.0 }, { 0.5, 0.2 }, { 1.0, 1.0 } };
    EXPECT_EQ (findMirrorPairs (nearCentre, 0.0001), (std::map<int, int> { { 0, 4 }, { 4, 0 }, { 1, 3 }, { 3, 1 } }));

    // The origin has no partner, nor has an anchor whose first match is the origin.
    const Anchors withOrigin { { -1.0, -1.0 }, { 0.0, 0.0 }, { 0.00003, 0.0 }, { 1.0, 1.0 } };
    EXPECT_EQ (findMirrorPairs (withOrigin, 0.0001), (std::map<int, int> { { 0, 3 }, { 3, 0 } }));
}

TEST (ConstrainDragTargets, PinsTheEndsKeepsTheGapAndTheRightLimitWins)
{
    const Anchors anchors { { -1.0, 0.0 }, { -0.2, 0.0 }, { 0.0, 0.0 }, { 0.3, 0.0 }, { 1.0, 0.0 } };

    // The ends want to leave the edges, anchor 2 wants past its unselected right neighbour.
    const std::map<int, juce::Point<double>> targets { { 0, { -0.7, 1.5 } }, { 2, { 0.6, -0.4 } }, { 4, { 0.8, -3.0 } } };
    const auto result = constrainDragTargets (targets, anchors, { 0, 2, 4 }, 0.001);

    EXPECT_EQ (result.x.at (0), -1.0);
    EXPECT_EQ (result.y.at (0), 1.0);
    EXPECT_DOUBLE_EQ (result.x.at (2), 0.3 - 0.001);
    EXPECT_EQ (result.y.at (2), -0.4);
    EXPECT_EQ (result.x.at (4), 1.0);
    EXPECT_EQ (result.y.at (4), -1.0);

    // Two dragged neighbours squeezed together: the upward pass keeps 3 right of 2, the downward
    // pass then holds both left of the unselected anchor 4.
    const Anchors crowded { { -1.0, 0.0 }, { 0.0, 0.0 }, { 0.1, 0.0 }, { 0.9995, 0.0 }, { 1.0, 0.0 } };
    const auto squeezed = constrainDragTargets ({ { 2, { 0.9995, 0.0 } }, { 3, { 0.9995, 0.0 } } }, crowded, { 2, 3 }, 0.001);
    EXPECT_DOUBLE_EQ (squeezed.x.at (3), 1.0 - 0.001);
    EXPECT_DOUBLE_EQ (squeezed.x.at (2), 1.0 - 0.002);
}

TEST (CarryOverAnchorIds, KeepsTheIdsOfAnchorsThatStayAndGivesEachOldIdOnce)
{
    const Anchors before { { -1.0, -1.0 }, { 0.0, 0.0 }, { 1.0, 1.0 } };
    const Anchors after { { -1.0, -1.0 }, { -0.5, 0.2 }, { 0.0, 0.0 }, { 0.00001, 0.0 }, { 1.0, 1.0 } };
    int nextId = 10;

    const auto ids = carryOverAnchorIds (after, before, { 3, 4, 5 }, nextId, 0.0001);

    EXPECT_EQ (ids, (std::vector<int> { 3, 10, 4, 11, 5 })) << "the second anchor at the origin gets a fresh id";
    EXPECT_EQ (nextId, 12);

    int next = 0;
    EXPECT_EQ (carryOverAnchorIds (after, before, { 7 }, next, 0.0001), (std::vector<int> { 7, 0, 1, 2, 3 }))
        << "old anchors without an id hand none down";
}

} // namespace
