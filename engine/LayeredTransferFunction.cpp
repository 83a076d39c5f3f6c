/*
 * Implements the model. Coefficient 0 weights a base table, which starts as tanh(2x) over the
 * domain, and coefficients 1 upward drive the harmonic layer, beside a spline layer. Setters write
 * one field and raise the atomic version unless a BatchScope is open. The bake methods fold the
 * harmonics or the sampled spline into the base table and reset the coefficients to c0 = 1, rest
 * 0. Readers map an input to a fractional table position, interpolate, and pass the result through
 * finiteOrZero.
 */
#include "engine/LayeredTransferFunction.h"

#include "engine/CatmullRom.h"
#include "engine/CurveGrid.h"
#include "engine/NumericGuards.h"
#include "engine/SplineFitter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dsp_core
{

namespace
{
    // Shared by all instances; fetch_add hands out distinct ids even if models are constructed
    // concurrently.
    std::atomic<int32_t> nextInstanceId { 0 };

    // Inputs are limited to this distance beyond the domain, so every position fits an int64.
    constexpr double inputLimit = 1.0e12;
    // A coefficient at or below this magnitude counts as silent, and a c0 within this of 1 counts
    // as neutral when deciding whether to bake.
    constexpr double harmonicThreshold = 1e-6;
} // namespace

//==============================================================================
LayeredTransferFunction::BatchScope::BatchScope (LayeredTransferFunction& modelToBatch) noexcept
    : model (modelToBatch)
{
    ++model.batchDepth;
}

LayeredTransferFunction::BatchScope::~BatchScope()
{
    // Only the outermost scope ends the batch.
    if (--model.batchDepth == 0)
        model.version.fetch_add (1);
}

//==============================================================================
LayeredTransferFunction::LayeredTransferFunction (int size, double domainStart, double domainEnd)
    : instanceId (nextInstanceId.fetch_add (1))
    , tableSize (std::max (size, 0))
    , minX (domainStart)
    , maxX (domainEnd)
    , coefficients (numCoefficients, 0.0)
    , baseLayer (static_cast<size_t> (tableSize))
{
    // c0 = 1 gives the base table full weight. c1 = 1 exceeds the threshold, so the initial
    // harmonicsAudible = true already matches the coefficients.
    coefficients[1] = 1.0;

    for (int i = 0; i < tableSize; ++i)
        baseLayer[static_cast<size_t> (i)] = std::tanh (2.0 * indexToX (i));

    harmonicLayer.precomputeBasis (tableSize, minX, maxX);
}

double LayeredTransferFunction::indexToX (int i) const noexcept
{
    if (i < 0 || i >= tableSize)
        return 0.0;
    return curveGridX (i, tableSize, minX, maxX);
}

double LayeredTransferFunction::getBaseLayerValue (int i) const noexcept
{
    return (i >= 0 && i < tableSize) ? baseLayer[static_cast<size_t> (i)] : 0.0;
}

void LayeredTransferFunction::setBaseLayerValue (int i, double value)
{
    if (i < 0 || i >= tableSize)
        return;
    baseLayer[static_cast<size_t> (i)] = value;
    bumpVersion();
}

double LayeredTransferFunction::getCoefficient (int i) const noexcept
{
    return (i >= 0 && i < numCoefficients) ? coefficients[static_cast<size_t> (i)] : 0.0;
}

void LayeredTransferFunction::setCoefficient (int i, double value)
{
    if (i < 0 || i >= numCoefficients)
        return;
    coefficients[static_cast<size_t> (i)] = value;
    refreshHarmonicContent();
    bumpVersion();
}

void LayeredTransferFunction::setRenderMode (RenderMode mode)
{
    renderMode = mode;
    bumpVersion();
}

void LayeredTransferFunction::setNormalizationEnabled (bool enabled)
{
    normalizationEnabled = enabled;
    bumpVersion();
}

void LayeredTransferFunction::bumpVersion() noexcept
{
    if (batchDepth == 0)
        version.fetch_add (1);
}

//==============================================================================
double LayeredTransferFunction::harmonicAt (int i) const noexcept
{
    return harmonicLayer.evaluateAtIndex (i, indexToX (i), coefficients, tableSize);
}

double LayeredTransferFunction::unscaledComposite (int i) const noexcept
{
    // No bounds check; both callers pass only indices in 0..tableSize-1.
    return finiteOrZero (baseLayer[static_cast<size_t> (i)] * coefficients[0] + harmonicAt (i));
}

double LayeredTransferFunction::getCompositeValue (int i) const noexcept
{
    if (i < 0 || i >= tableSize)
        return 0.0;

    const double value = unscaledComposite (i);
    return normalizationEnabled ? finiteOrZero (value * normalizationScalar) : value;
}

double LayeredTransferFunction::updateNormalization() noexcept
{
    if (! normalizationEnabled)
    {
        normalizationScalar = 1.0;
        return normalizationScalar;
    }

    normalizationScalar = computeNormalizationScalar();
    return normalizationScalar;
}

double LayeredTransferFunction::computeNormalizationScalar() const noexcept
{
    double peak = 0.0;
    for (int i = 0; i < tableSize; ++i)
        peak = std::max (peak, std::abs (unscaledComposite (i)));

    // A peak at or below 1e-12 counts as silent and gives 1 instead of a huge gain; e.g. a peak of
    // 0.5 gives 2.
    return peak > 1e-12 ? 1.0 / peak : 1.0;
}

void LayeredTransferFunction::refreshHarmonicContent() noexcept
{
    harmonicsAudible = std::any_of (coefficients.begin() + 1, coefficients.end(), [] (double c)
                                    { return std::abs (c) > harmonicThreshold; });
}

bool LayeredTransferFunction::bakeCompositeIfNeeded()
{
    // Neutral means c0 within 1e-6 of 1 and no audible harmonic; e.g. c0 = 1.0000005 with all
    // harmonics 0 skips the bake.
    if (std::abs (coefficients[0] - 1.0) <= harmonicThreshold && ! hasHarmonicContent())
        return false;

    bakeComposite();
    return true;
}

void LayeredTransferFunction::bakeComposite()
{
    // The bake writes fields directly rather than through setters, so the scope's end is what
    // raises the version.
    const BatchScope batch (*this);
    bakeCompositeInBatch();
}

void LayeredTransferFunction::bakeCompositeInBatch()
{
    // Computed first because getCompositeValue multiplies by the scalar, so the baked table holds
    // the normalised output. Once the table and coefficients change, it is recomputed against the
    // baked table.
    updateNormalization();

    for (int i = 0; i < tableSize; ++i)
        baseLayer[static_cast<size_t> (i)] = getCompositeValue (i);

    std::fill (coefficients.begin(), coefficients.end(), 0.0);
    coefficients[0] = 1.0;
    refreshHarmonicContent();

    updateNormalization();
}

void LayeredTransferFunction::bakeSplineLayer()
{
    const BatchScope batch (*this);

    // With no anchors nothing is written, yet the scope still raises the version on return.
    if (! sampleSplineLayer (baseLayer))
        return;

    std::fill (coefficients.begin(), coefficients.end(), 0.0);
    coefficients[0] = 1.0;
    refreshHarmonicContent();
    updateNormalization();
}

bool LayeredTransferFunction::sampleSplineLayer (std::span<double> destination) const
{
    const auto anchors = splineLayer.getAnchors();

    if (anchors.empty() || destination.size() < static_cast<size_t> (tableSize))
        return false;

    const size_t n = anchors.size();
    // k is kept across samples and only advances, so each sample's search resumes from the
    // previous segment.
    size_t k = 0;

    for (int i = 0; i < tableSize; ++i)
    {
        const double x = indexToX (i);
        double value = 0.0;

        // A single anchor gives a flat curve; outside the anchors' x range the nearer end anchor's
        // y is held.
        if (n == 1 || x < anchors.front().x)
            value = anchors.front().y;
        else if (x > anchors.back().x)
            value = anchors.back().y;
        else
        {
            // Stops at the last segment (k + 1 = n - 1) or at the first segment whose right anchor
            // is at or beyond x; e.g. anchors at x = -1, 0, 1 with x = 0.5 stop at k = 1.
            while (k + 2 < n && anchors[k + 1].x < x)
                ++k;
            value = SplineFitter::evaluateHermiteSegment (anchors[k], anchors[k + 1], x);
        }

        destination[static_cast<size_t> (i)] = finiteOrZero (value);
    }

    return true;
}

//==============================================================================
double LayeredTransferFunction::limitInput (double x) const noexcept
{
    if (std::isnan (x))
        return 0.5 * (minX + maxX);
    return std::clamp (x, minX - inputLimit, maxX + inputLimit);
}

double LayeredTransferFunction::tablePosition (double x) const noexcept
{
    const double span = maxX - minX;
    // A zero span or an empty table gives position 0 instead of dividing by zero.
    if (! (span != 0.0) || tableSize < 1)
        return 0.0;
    // e.g. domain -1..1 with 5 entries and x = 0 gives (0 + 1) / 2 * 4 = 2.0.
    return (limitInput (x) - minX) / span * static_cast<double> (tableSize - 1);
}

double LayeredTransferFunction::extendedComposite (int64_t k) const noexcept
{
    const int64_t last = tableSize - 1;

    // Clamp mode, or a one-entry table with no slope to extend, repeats the nearest edge entry.
    if (extrapolationMode == static_cast<int32_t> (ExtrapolationMode::Clamp) || tableSize < 2)
        return getCompositeValue (static_cast<int> (std::clamp<int64_t> (k, 0, std::max<int64_t> (last, 0))));

    if (k < 0)
    {
        const double c0 = getCompositeValue (0);
        // Linear mode continues the first segment's slope; e.g. entries 0.2 and 0.5 with k = -1
        // give 0.2 - 0.3 = -0.1.
        return c0 + static_cast<double> (k) * (getCompositeValue (1) - c0);
    }
    if (k > last)
    {
        const double cn = getCompositeValue (static_cast<int> (last));
        return cn + static_cast<double> (k - last) * (cn - getCompositeValue (static_cast<int> (last - 1)));
    }
    return getCompositeValue (static_cast<int> (k));
}

double LayeredTransferFunction::evaluateCubic (double x) const noexcept
{
    const double pos = tablePosition (x);
    // The cast truncates toward zero, so for pos in (-1, 0) i is 0 and t is negative, and the
    // cubic extrapolates from the first four neighbours.
    const auto i = static_cast<int64_t> (pos);
    const double t = pos - static_cast<double> (i);

    return finiteOrZero (catmullRom (extendedComposite (i - 1),
                                     extendedComposite (i),
                                     extendedComposite (i + 1),
                                     extendedComposite (i + 2),
                                     t));
}

double LayeredTransferFunction::evaluateBase (double x) const noexcept
{
    if (tableSize < 1)
        return 0.0;

    const double pos = tablePosition (x);
    const int64_t last = tableSize - 1;
    const bool clampMode = extrapolationMode == static_cast<int32_t> (ExtrapolationMode::Clamp) || tableSize < 2;

    // In clamp mode, positions at or past either end return the edge sample unchanged; linear mode
    // falls through to the end-segment extensions below.
    if (clampMode)
    {
        if (pos <= 0.0)
            return baseLayer.front();
        if (pos >= static_cast<double> (last))
            return baseLayer.back();
    }

    const auto i = static_cast<int64_t> (pos);
    const auto at = [this] (int64_t k)
    { return baseLayer[static_cast<size_t> (k)]; };

    double value;
    // Positions in [0, last) interpolate inside the table. Negative positions extend the first
    // segment's line, and positions at or past last extend the final one's; e.g. entries 0 and 1
    // with pos = -0.5 give -0.5.
    if (i >= 0 && i < last)
        value = at (i) + (pos - static_cast<double> (i)) * (at (i + 1) - at (i));
    else if (i < 0)
        value = at (0) + pos * (at (1) - at (0));
    else
        value = at (last - 1) + (pos - static_cast<double> (last - 1)) * (at (last) - at (last - 1));

    return finiteOrZero (value);
}

double LayeredTransferFunction::evaluate (double x) const noexcept
{
    if (tableSize < 1)
        return 0.0;

    x = limitInput (x);
    const double pos = tablePosition (x);
    const auto i = static_cast<int64_t> (pos);
    const int64_t last = tableSize - 1;
    const double a = baseLayer[static_cast<size_t> (std::clamp<int64_t> (i, 0, last))];
    const double b = baseLayer[static_cast<size_t> (std::clamp<int64_t> (i + 1, 0, last))];
    const double lerp = a + (b - a) * (pos - static_cast<double> (i));

    return finiteOrZero ((lerp * coefficients[0] + harmonicLayer.evaluate (x, coefficients, tableSize)) * normalizationScalar);
}

double LayeredTransferFunction::evaluateForMode (double x, double scale) const noexcept
{
    switch (renderMode)
    {
        case RenderMode::Base:
            return evaluateBase (x);
        case RenderMode::Spline:
            return finiteOrZero (splineLayer.evaluate (limitInput (x)));
        case RenderMode::Harmonic:
        default:
            break;
    }

    const double base = coefficients[0] * evaluateBase (x);
    if (! hasHarmonicContent())
        return finiteOrZero (base * scale);

    return finiteOrZero ((base + harmonicLayer.evaluate (limitInput (x), coefficients, tableSize)) * scale);
}

} // namespace dsp_core
