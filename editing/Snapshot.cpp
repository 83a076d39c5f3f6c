/*
 * Decides when two snapshots hold the same edit state for undo. Integer, flag, string and key
 * fields must match exactly. Grid step and harmonic coefficients may differ by up to 1e-9, and the
 * six brush doubles and persistence by strictly less. Anchors are compared by position alone.
 */
#include "editing/Snapshot.h"

#include <cmath>

namespace transfer_function_editor
{

namespace
{
    constexpr double tolerance = 1e-9;

    // Inclusive: a difference of exactly 1e-9 still counts as equal, for example 0.25 against 0.25
    // + 1e-9.
    bool within (double a, double b) noexcept { return std::abs (a - b) <= tolerance; }
    // Exclusive: the same 1e-9 difference that within() accepts fails here.
    bool strictlyWithin (double a, double b) noexcept { return std::abs (a - b) < tolerance; }

    bool sameBrushDoubles (const BrushParameters& a, const BrushParameters& b) noexcept
    {
        return strictlyWithin (a.sigma, b.sigma)
               && strictlyWithin (a.strength, b.strength)
               && strictlyWithin (a.frequency, b.frequency)
               && strictlyWithin (a.rate, b.rate)
               && strictlyWithin (a.amplitude, b.amplitude)
               && strictlyWithin (a.scale, b.scale);
    }
} // namespace

bool sameAnchorPositions (const std::vector<dsp_core::SplineAnchor>& a, const std::vector<dsp_core::SplineAnchor>& b) noexcept
{
    // Lists of different length are never equal, and this check also keeps b[i] in range in the
    // loop below.
    if (a.size() != b.size())
        return false;
    // Pairs are matched by index, so the same anchors in another order compare unequal.
    for (size_t i = 0; i < a.size(); ++i)
        if (! within (a[i].x, b[i].x) || ! within (a[i].y, b[i].y))
            return false;
    return true;
}

bool Snapshot::operator== (const Snapshot& other) const noexcept
{
    // The cheap exact fields come first, so a differing snapshot returns before the coefficient
    // and anchor loops run.
    if (version != other.version || tableSize != other.tableSize
        || splineLayerActive != other.splineLayerActive || oddSymmetryEnabled != other.oddSymmetryEnabled)
        return false;

    if (! within (gridStep, other.gridStep))
        return false;

    const auto& brush = brushParameters;
    const auto& otherBrush = other.brushParameters;
    if (gridSnapEnabled != other.gridSnapEnabled || brush.falloff != otherBrush.falloff || brush.radius != otherBrush.radius)
        return false;

    if (! sameBrushDoubles (brush, otherBrush))
        return false;

    if (brush.octaves != otherBrush.octaves || ! strictlyWithin (brush.persistence, otherBrush.persistence))
        return false;

    // Comparing the store key stands in for comparing the base tables, because the store gives
    // every key one table.
    if (presetPath != other.presetPath || normalizationEnabled != other.normalizationEnabled
        || editingMode != other.editingMode || renderMode != other.renderMode || baseLayerHash != other.baseLayerHash)
        return false;

    // Both arrays have the same fixed size, so indexing other is always in range.
    for (size_t i = 0; i < harmonicCoefficients.size(); ++i)
        if (! within (harmonicCoefficients[i], other.harmonicCoefficients[i]))
            return false;

    return sameAnchorPositions (splineAnchors, other.splineAnchors);
}

} // namespace transfer_function_editor
