/*
 * Pulls the table under a Gaussian window towards a moving average that is computed for the whole
 * table and cached. A stroke starts at intensity 0.5; each paint step adds 0.15 and each timer
 * tick 0.03, up to 1. Ticks also drop the cache, so the next apply averages the table as the
 * roller has left it; between ticks the paint steps reuse the older averages.
 */
#include "editing/RollerBrushStrategy.h"

#include "editing/BrushWindow.h"

#include <algorithm>
#include <cstdint>

namespace transfer_function_editor::Services
{

namespace
{
    constexpr double firstRampStep = 0.15;
    constexpr double strokeStartIntensity = 0.5;
    constexpr double intensityPerTick = 0.03;
    constexpr double maxEndSlope = 0.1;
} // namespace

void RollerBrushStrategy::beginStroke()
{
    if (rampStep == 0.0)
        rampStep = firstRampStep;
    intensity = strokeStartIntensity;
    resetCache();
}

void RollerBrushStrategy::advanceStroke()
{
    // From 0.5 the steps give 0.65, 0.8, 0.95, then 1.
    intensity = std::min (intensity + rampStep, 1.0);
}

void RollerBrushStrategy::tick (double)
{
    resetCache();
    intensity = std::min (intensity + intensityPerTick, 1.0);
}

void RollerBrushStrategy::resetCache()
{
    smoothedCache.clear();
    cachedTableSize = 0;
}

void RollerBrushStrategy::rebuildCache (const SampleReader& sampleAt, int radius, int tableSize)
{
    const int n = tableSize;
    // A box of 2h + 1 samples with h = floor(0.3 radius): radius 10 gives h = 3 and a window of 7;
    // a radius below 4 gives h = 0, so the average is the sample itself and the roller does
    // nothing.
    const int64_t h = std::max (0, static_cast<int> (radius * 0.3));

    // Beyond the ends the table continues along its end slope, limited to +-0.1 per sample.
    const double first = sampleAt (0);
    const double last = sampleAt (n - 1);
    const double startSlope = std::clamp (sampleAt (1) - first, -maxEndSlope, maxEndSlope);
    const double endSlope = std::clamp (last - sampleAt (n - 2), -maxEndSlope, maxEndSlope);
    const auto extended = [&] (int64_t k)
    {
        if (k < 0)
            return first + static_cast<double> (k) * startSlope;
        if (k >= n)
            return last + static_cast<double> (k - n + 1) * endSlope;
        return sampleAt (static_cast<int> (k));
    };

    smoothedCache.assign (static_cast<size_t> (n), 0.0);
    const double count = static_cast<double> (2 * h + 1);
    double sum = 0.0;
    for (int64_t k = -h; k <= h; ++k)
        sum += extended (k);

    for (int64_t j = 0; j < n; ++j)
    {
        // Sliding sum: the sample entering at j + h is added and the one leaving at j - 1 - h
        // removed, one add per index instead of 2h + 1.
        if (j > 0)
            sum += extended (j + h) - extended (j - 1 - h);
        smoothedCache[static_cast<size_t> (j)] = sum / count;
    }
    cachedTableSize = n;
}

std::vector<BrushSample> RollerBrushStrategy::apply (int centerIndex,
                                                     double,
                                                     const SampleReader& sampleAt,
                                                     const BrushParameters& params,
                                                     int tableSize,
                                                     std::optional<int> protectedIndex)
{
    if (tableSize <= 0)
        return {};
    if (smoothedCache.empty() || cachedTableSize != tableSize)
        rebuildCache (sampleAt, params.radius, tableSize);

    const int half = params.radius / 2;
    return BrushWindow::gaussianSamples (centerIndex, params, tableSize, protectedIndex, [&] (int i, double weight)
                                         {
                                             // The pull fades linearly to zero at both table ends over half a radius.
                                             double edge = 1.0;
                                             if (half > 0)
                                                 edge = std::min (static_cast<double> (std::min (i, tableSize - 1 - i)) / half, 1.0);

                                             const double current = sampleAt (i);
                                             const double average = smoothedCache[static_cast<size_t> (i)];
                                             // With strength, intensity, weight and edge all 1 the
                                             // sample becomes its average exactly.
                                             const double value = current + params.strength * intensity * weight * edge * (average - current);
                                             return std::clamp (value, -1.0, 1.0); });
}

} // namespace transfer_function_editor::Services
