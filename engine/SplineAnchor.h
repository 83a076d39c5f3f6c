#pragma once

namespace dsp_core
{

/** One spline control point in the curve's domain; lists of anchors are kept sorted by x. */
struct SplineAnchor
{
    double x = 0.0;
    double y = 0.0;
    bool hasCustomTangent = false;
    double tangent = 0.0;

    bool operator== (const SplineAnchor&) const = default;
};

} // namespace dsp_core
