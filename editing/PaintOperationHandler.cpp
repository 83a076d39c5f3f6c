#include "editing/PaintOperationHandler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace transfer_function_editor::Handlers
{

namespace
{
    int pointerToIndex (double x01, int tableSize) noexcept
    {
        // Clamped before the conversion, which is undefined for out-of-range doubles.
        const double position = std::clamp (x01 * tableSize, 0.0, static_cast<double> (tableSize - 1));
        return static_cast<int> (position);
    }

    /**
        Under odd symmetry a pair k, N-1-k can fall twice into one paint step only when the step
        spans the centre. Its sample on the far side from the pointer is then dropped: the mirror
        of the pointer's side writes it, so the pair ends as exact negatives.
    */
    void dropFarSideOfCentrePairs (std::vector<BrushSample>& samples, int pointerIndex, int tableSize)
    {
        std::vector<int32_t> indices;
        indices.reserve (samples.size());
        for (const auto& s : samples)
            indices.push_back (s.index);
        std::ranges::sort (indices);

        const auto upperHalf = [tableSize] (int k)
        { return 2 * int64_t { k } > int64_t { tableSize } - 1; };
        const bool pointerAbove = upperHalf (pointerIndex);

        std::erase_if (samples, [&] (const BrushSample& s)
                       {
                           const int partner = tableSize - 1 - s.index;
                           return partner != s.index && upperHalf (s.index) != pointerAbove
                                  && std::ranges::binary_search (indices, partner); });
    }
} // namespace

PaintOperationHandler::PaintOperationHandler (dsp_core::LayeredTransferFunction& modelToPaint,
                                              BrushSettings& settings,
                                              const TableDomain& tableDomain,
                                              std::function<bool()> oddSymmetryQuery)
    : model (modelToPaint)
    , brushSettings (settings)
    , domain (tableDomain)
    , isOddSymmetryEnabled (std::move (oddSymmetryQuery))
{
}

void PaintOperationHandler::paintAt (double x01, double y01)
{
    const int n = domain.tableSize;
    if (n <= 0 || std::isnan (x01) || ! std::isfinite (y01))
        return;

    const int i = pointerToIndex (x01, n);
    currentIndex = i;
    const double target = domain.minX + (domain.maxX - domain.minX) * y01;
    const bool odd = isOddSymmetryEnabled != nullptr && isOddSymmetryEnabled();

    auto& strategy = brushSettings.getStrategy();
    strategy.advanceStroke();

    int mirror = -1;
    std::optional<int> protectedIndex;
    if (odd)
    {
        mirror = n - 1 - i;
        if (mirror == i)
            mirror = -1;

        const int64_t radius = brushSettings.getParameters().radius;
        const int64_t centre = n / 2;
        if (i - radius < centre && centre < i + radius && i != centre)
            protectedIndex = static_cast<int> (centre);
    }

    if (lastIndex >= 0 && i != lastIndex && strategy.usesLineInterpolation())
        drawSegment (lastIndex, i, target, mirror >= 0);
    else
        applyBrushAtIndex (i, target, mirror, protectedIndex);

    lastIndex = i;
}

void PaintOperationHandler::applyBrushAtIndex (int index, double targetValue, int mirrorIndex, std::optional<int> protectedIndex)
{
    const auto sampleAt = [this] (int k)
    { return model.getBaseLayerValue (k); };
    auto samples = brushSettings.getStrategy().apply (index, targetValue, sampleAt, brushSettings.getParameters(), domain.tableSize, protectedIndex);

    const bool mirrored = mirrorIndex >= 0 && isOddSymmetryEnabled != nullptr && isOddSymmetryEnabled();
    writeSamples (std::move (samples), mirrored, index);
}

void PaintOperationHandler::drawSegment (int fromIndex, int toIndex, double targetValue, bool mirrored)
{
    const double fromValue = model.getBaseLayerValue (fromIndex);
    const int lo = std::min (fromIndex, toIndex);
    const int hi = std::max (fromIndex, toIndex);
    const double loValue = lo == fromIndex ? fromValue : targetValue;
    const double hiValue = lo == fromIndex ? targetValue : fromValue;

    std::vector<BrushSample> samples;
    samples.reserve (static_cast<size_t> (hi - lo + 1));
    for (int k = lo; k <= hi; ++k)
        samples.push_back ({ k, loValue + (hiValue - loValue) * (k - lo) / (hi - lo) });

    // An end that is its own mirror (the middle of an odd-sized table) cancels the mirrored segment.
    const int n = domain.tableSize;
    const bool mirrorable = n - 1 - lo != lo && n - 1 - hi != hi;
    writeSamples (std::move (samples), mirrored && mirrorable, toIndex);
}

void PaintOperationHandler::writeSamples (std::vector<BrushSample> samples, bool mirrored, int pointerIndex)
{
    const int n = domain.tableSize;

    // Only finite values reach the table.
    std::erase_if (samples, [] (const BrushSample& s)
                   { return ! std::isfinite (s.value); });
    if (mirrored)
        dropFarSideOfCentrePairs (samples, pointerIndex, n);

    for (const auto& s : samples)
        if (s.index >= 0 && s.index < n)
            model.setBaseLayerValue (s.index, std::clamp (s.value, -1.0, 1.0));

    if (! mirrored)
        return;

    // The mirrored half is the exact negation of the direct half, written after all of it.
    for (const auto& s : samples)
    {
        const int64_t m = int64_t { n } - 1 - s.index;
        if (m >= 0 && m < n)
            model.setBaseLayerValue (static_cast<int> (m), -std::clamp (s.value, -1.0, 1.0));
    }
}

} // namespace transfer_function_editor::Handlers
