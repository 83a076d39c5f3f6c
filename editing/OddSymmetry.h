#pragma once

#include "engine/LayeredTransferFunction.h"
#include "engine/SplineAnchor.h"

#include <vector>

namespace transfer_function_editor
{

/**
    Makes the base table odd about its centre: for j below c = N / 2, sample N - 1 - j becomes
    -(sample j), then sample c becomes 0 (its partner c - 1 keeps its value). Only samples whose
    value changes are written, so a table that already follows the rule is left bit for bit as it was.
*/
void makeBaseLayerOdd (dsp_core::LayeredTransferFunction& model);

/**
    The anchors of an odd curve from a fit of its lower half: the anchors left of the centre, one
    anchor at (0, 0) when the fit had any within 1e-6 of x = 0, and the negated mirror of each anchor
    left of the centre. Sorted by x with no two at one x; the mirrored anchors have no custom tangent
    and tangent 0, for the caller to compute. Anchors right of the centre or not finite are dropped.
*/
std::vector<dsp_core::SplineAnchor> mirrorLowerHalf (const std::vector<dsp_core::SplineAnchor>& fitted);

/** True when both coordinates are exactly 0. */
bool isAtOrigin (const dsp_core::SplineAnchor& anchor) noexcept;

/**
    An odd-symmetric set built from the left half (anchors below x = 0, the origin kept) and its
    negation, or from the right half when the left gives fewer than two anchors; sorted by x.
*/
std::vector<dsp_core::SplineAnchor> makeSymmetricAnchors (const std::vector<dsp_core::SplineAnchor>& anchors);

/**
    Whether the curve that is heard is odd, for a curve that arrived without its odd-symmetry switch:
    every even harmonic is 0, and the layer that plays is odd. That is the anchors in the spline
    render mode (when it has any: makeSymmetricAnchors would keep them where they are), else the base
    table, whose mirrored samples must be negatives of each other within rounding; the samples at
    x = 0 are set aside, since making a table odd and then baking odd harmonics into it leaves them
    uneven.
*/
bool isOddSymmetric (const dsp_core::LayeredTransferFunction& model);

} // namespace transfer_function_editor
