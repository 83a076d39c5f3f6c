/*
 * Stateless helpers over x-sorted anchor lists. They give the symmetry side of an x value, pair
 * anchors with their negations, clamp dragged x positions between neighbours, and carry anchor ids
 * over to a new list. The spline mode calls them with its own anchors, selection and id counter.
 */
#include "ui/editing/SplineAnchorSets.h"

#include "editing/OddSymmetry.h"

#include <algorithm>
#include <cmath>

using dsp_core::SplineAnchor;
using transfer_function_editor::isAtOrigin;

namespace
{
// Any x value within ±0.001 of zero counts as the centre.
constexpr double sideThreshold = 0.001;
} // namespace

int symmetrySide (double x) noexcept
{
    // For example, -0.0005 gives 0, -0.002 gives -1 and 0.002 gives +1.
    if (x < -sideThreshold)
        return -1;
    return x > sideThreshold ? 1 : 0;
}

std::map<int, int> findMirrorPairs (const std::vector<SplineAnchor>& anchors, double tolerance)
{
    std::map<int, int> pairs;
    const int n = static_cast<int> (anchors.size());

    for (int i = 0; i < n; ++i)
    {
        const auto& a = anchors[(size_t) i];
        // Anchors at the origin, and anchors already paired by an earlier match, are skipped.
        if (isAtOrigin (a) || pairs.count (i) != 0)
            continue;

        for (int j = 0; j < n; ++j)
        {
            const auto& b = anchors[(size_t) j];
            // The value hypot (b + a) is the distance from b to a's negation (-a.x, -a.y).
            if (std::hypot (b.x + a.x, b.y + a.y) >= tolerance)
                continue;

            // The scan stops at the first match even when that match is i itself or an origin
            // anchor, so such a match leaves i without a partner.
            if (j != i && ! isAtOrigin (b))
            {
                pairs[i] = j;
                pairs[j] = i;
            }
            break;
        }
    }

    return pairs;
}

ConstrainedDragTargets constrainDragTargets (const std::map<int, juce::Point<double>>& targets,
                                             const std::vector<SplineAnchor>& anchors,
                                             const std::set<int>& selection,
                                             double gap)
{
    ConstrainedDragTargets result;
    const int n = static_cast<int> (anchors.size());

    std::vector<int> dragged;
    for (const int index : selection)
    {
        const auto target = targets.find (index);
        // Selected indices that are out of range or have no target are dropped.
        if (index < 0 || index >= n || target == targets.end())
            continue;

        dragged.push_back (index);
        result.x[index] = target->second.x;
        result.y[index] = target->second.y;
    }

    const auto neighbourX = [&] (int index)
    {
        const auto moved = result.x.find (index);
        return moved != result.x.end() ? moved->second : anchors[(size_t) index].x;
    };

    // The forward pass runs in ascending index order, so a dragged left neighbour contributes its
    // already constrained x. Index 0 is pinned to -1.
    for (const int c : dragged)
        result.x[c] = c == 0 ? -1.0 : std::max (result.x[c], neighbourX (c - 1) + gap);

    // The backward pass runs second, so the right-hand limit wins. For example, with anchors at
    // -1, -0.2 and 0.3 and anchor 1 dragged to 0.5 with a gap of 0.001, the forward pass keeps 0.5
    // and the backward pass gives 0.299. The last anchor is pinned to +1.
    for (auto it = dragged.rbegin(); it != dragged.rend(); ++it)
    {
        const int d = *it;
        result.x[d] = d == n - 1 ? 1.0 : std::min (result.x[d], neighbourX (d + 1) - gap);
        result.y[d] = std::clamp (result.y[d], -1.0, 1.0);
    }

    return result;
}

std::vector<int> carryOverAnchorIds (const std::vector<SplineAnchor>& newAnchors,
                                     const std::vector<SplineAnchor>& oldAnchors,
                                     const std::vector<int>& oldIds,
                                     int& nextId,
                                     double tolerance)
{
    // Only indices that have both an old anchor and an old id can be matched.
    const auto known = std::min (oldAnchors.size(), oldIds.size());
    std::vector<bool> taken (known, false);
    std::vector<int> ids;
    ids.reserve (newAnchors.size());

    for (const auto& a : newAnchors)
    {
        int id = -1;
        // Matching is first-fit and each old anchor is used at most once, so two new anchors near
        // the same old one get different ids.
        for (size_t k = 0; k < known && id < 0; ++k)
        {
            if (! taken[k] && std::abs (oldAnchors[k].x - a.x) < tolerance && std::abs (oldAnchors[k].y - a.y) < tolerance)
            {
                taken[k] = true;
                id = oldIds[k];
            }
        }

        // Each fresh id advances the caller's counter.
        ids.push_back (id >= 0 ? id : nextId++);
    }

    return ids;
}
