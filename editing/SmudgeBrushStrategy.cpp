#include "editing/SmudgeBrushStrategy.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace transfer_function_editor::Services
{

namespace
{
    /** A uniform double in [0, 1) from 53 bits: the second output gives the upper 32, the first's top 21 the lower 21. */
    double nextUniform (std::mt19937& generator)
    {
        const uint64_t low = generator();
        const uint64_t high = generator();
        return static_cast<double> ((high << 21) | (low >> 11)) / 9007199254740992.0;
    }
} // namespace

SmudgeBrushStrategy::SmudgeBrushStrategy()
    : NoiseBrushStrategy (1.0)
{
}

std::vector<double> SmudgeBrushStrategy::generateNoise (int first, int last, const BrushParameters& params, int tableSize) const
{
    const int count = std::max (last - first + 1, 0);
    if (count == 0)
        return {};

    std::mt19937 generator (static_cast<uint32_t> (getSeed()));
    const double gain = static_cast<double> (getSign()) * params.amplitude;
    std::vector<double> raw (static_cast<size_t> (count));
    for (auto& r : raw)
        r = gain * (2.0 * nextUniform (generator) - 1.0);

    double sigma = std::max (params.radius * params.scale * 0.2, 1.0);
    if (! std::isfinite (sigma))
        sigma = 1.0;
    // No wider than the buffer; limited before the conversion to an integer.
    const int width = static_cast<int> (std::min (3.0 * sigma, static_cast<double> (count)));

    std::vector<double> kernel (static_cast<size_t> (width) + 1);
    for (int d = 0; d <= width; ++d)
        kernel[static_cast<size_t> (d)] = std::exp (-0.5 * (d / sigma) * (d / sigma));

    std::vector<double> values (static_cast<size_t> (count));
    for (int j = 0; j < count; ++j)
    {
        const int from = std::max (j - width, 0);
        const int to = std::min (j + width, count - 1);
        double weighted = 0.0;
        double weights = 0.0;
        for (int k = from; k <= to; ++k)
        {
            const double g = kernel[static_cast<size_t> (std::abs (k - j))];
            weighted += g * raw[static_cast<size_t> (k)];
            weights += g;
        }
        values[static_cast<size_t> (j)] = weighted / weights;
    }

    centreOnZeroCrossing (values, tableSize);
    return values;
}

} // namespace transfer_function_editor::Services
