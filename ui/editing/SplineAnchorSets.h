#pragma once

#include "engine/SplineAnchor.h"

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <set>
#include <vector>

// Pure helpers of the spline mode over sorted anchor lists: odd-symmetry partners and sides,
// drag constraints and ids that follow anchors across edits. The odd-symmetric completion of a
// set is the editing model's (editing/OddSymmetry.h).

/** The side of x under odd symmetry: -1 below -0.001, +1 above 0.001, 0 between. */
int symmetrySide (double x) noexcept;

/**
    Odd-symmetry partners (a maps to b and b to a): each anchor off the origin without a partner
    yet takes the first anchor lying within tolerance of its negation, unless that is itself or an
    anchor exactly at the origin.
*/
std::map<int, int> findMirrorPairs (const std::vector<dsp_core::SplineAnchor>& anchors, double tolerance);

/** The constrained position of each dragged anchor, by index. */
struct ConstrainedDragTargets
{
    std::map<int, double> x;
    std::map<int, double> y;
};

/**
    Keeps dragged anchors in order: the first anchor is pinned to x = -1 and the last to x = +1,
    every other one stays `gap` inside its neighbours (the dragged neighbour's new x, else the
    anchor's current x; the right-hand limit wins a conflict), and y stays within -1..1.
*/
ConstrainedDragTargets constrainDragTargets (const std::map<int, juce::Point<double>>& targets,
                                             const std::vector<dsp_core::SplineAnchor>& anchors,
                                             const std::set<int>& selection,
                                             double gap);

/**
    Ids for a new anchor list: each anchor takes the id of the first old anchor within tolerance on
    both axes that no earlier anchor has taken, otherwise a fresh id from nextId. Old anchors
    without an id (the id list is shorter) give none.
*/
std::vector<int> carryOverAnchorIds (const std::vector<dsp_core::SplineAnchor>& newAnchors,
                                     const std::vector<dsp_core::SplineAnchor>& oldAnchors,
                                     const std::vector<int>& oldIds,
                                     int& nextId,
                                     double tolerance);
