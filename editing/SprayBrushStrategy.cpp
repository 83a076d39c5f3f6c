#include "editing/SprayBrushStrategy.h"

#include "editing/GradientNoise.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace transfer_function_editor::Services
{

namespace
{
    struct FrequencyBand
    {
        double minimum;
        double maximum;
        double base;
    };

    FrequencyBand bandFor (int radius) noexcept
    {
        if (radius <= 15)
            return { 8.0, 128.0, 2.0 };
        if (radius <= 30)
            return { 0.05, 64.0, 4.0 };
        return { 0.025, 25.6, 6.0 };
    }

    /** Maps clamped noise to 0..1, pushed away from the middle so the frequency spends little time there. */
    double modulation (double noise) noexcept
    {
        const double c = (std::clamp (noise, -0.3, 0.3) + 0.3) / 0.6;
        const double d = std::sqrt (2.0 * std::abs (c - 0.5));
        return c < 0.5 ? 0.5 - d / 2.0 : 0.5 + d / 2.0;
    }
} // namespace

SprayBrushStrategy::SprayBrushStrategy()
    : NoiseBrushStrategy (0.25)
{
}

std::vector<double> SprayBrushStrategy::generateNoise (int first, int last, const BrushParameters& params, int tableSize) const
{
    if (last < first || tableSize < 2)
        return std::vector<double> (static_cast<size_t> (std::max (last - first + 1, 0)), 0.0);

    const auto band = bandFor (params.radius);
    const double span = std::log2 (band.maximum / band.minimum) / std::log2 (band.base);
    const double position = params.scale * 0.01 * radiusRatio (params.radius) * 8.0;
    const double phasePerCycle = 2.0 * std::numbers::pi * 2.0 / (tableSize - 1);

    // The phase is zero at the centre index: steps run from the first index up to the centre even
    // when the range ends before it, and the centre's running phase is subtracted, so it is exact.
    const int centre = tableSize / 2;
    const auto count = static_cast<size_t> (last - first + 1);
    const auto stepCount = std::max (count, static_cast<size_t> (std::max (centre - first, 0)));
    std::vector<double> phase (stepCount + 1);
    double firstStep = 0.0;
    for (size_t j = 0; j < stepCount; ++j)
    {
        const double k = static_cast<double> (first) + static_cast<double> (j);
        const double m = modulation (GradientNoise::at (k * position, getSeed(), params.octaves, params.persistence));
        const double step = band.minimum * params.frequency * std::pow (band.base, span * m) * phasePerCycle;
        if (j == 0)
            firstStep = step;
        phase[j + 1] = phase[j] + step;
    }

    const double centrePhase = first <= centre ? phase[static_cast<size_t> (centre - first)]
                                               : -static_cast<double> (first - centre) * firstStep;

    const double gain = static_cast<double> (getSign()) * params.amplitude;
    std::vector<double> values (count);
    for (size_t j = 0; j < count; ++j)
        values[j] = std::sin (phase[j] - centrePhase) * gain;
    return values;
}

} // namespace transfer_function_editor::Services
