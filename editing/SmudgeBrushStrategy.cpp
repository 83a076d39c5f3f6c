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
    std::vector<double> kernelSums (kernel.size()); // kernelSums[m]: kernel[0] + ... + kernel[m]
    for (int d = 0; d <= width; ++d)
    {
        const auto at = static_cast<size_t> (d);
        kernel[at] = std::exp (-0.5 * (d / sigma) * (d / sigma));
        kernelSums[at] = kernel[at] + (d > 0 ? kernelSums[at - 1] : 0.0);
    }

    // One pass per kernel distance over the whole buffer, so the inner loops vectorise; each
    // distance adds the samples on both sides, where they lie inside the buffer.
    std::vector<double> values (static_cast<size_t> (count));
    for (size_t j = 0; j < values.size(); ++j)
        values[j] = kernel[0] * raw[j];

    double* const out = values.data();
    const double* const in = raw.data();
    for (int d = 1; d <= width; ++d)
    {
        const double g = kernel[static_cast<size_t> (d)];
        const int bothFrom = std::min (d, count);
        const int bothTo = std::max (count - d, bothFrom);
        for (int j = 0; j < bothFrom && j + d < count; ++j)
            out[j] += g * in[j + d];
        for (int j = bothFrom; j < bothTo; ++j)
            out[j] += g * (in[j - d] + in[j + d]);
        for (int j = std::max (bothTo, d); j < count; ++j)
            out[j] += g * in[j - d];
    }

    // Normalised by the kernel weights that lie inside the buffer.
    for (int j = 0; j < count; ++j)
    {
        const auto below = static_cast<size_t> (std::min (width, j));
        const auto above = static_cast<size_t> (std::min (width, count - 1 - j));
        values[static_cast<size_t> (j)] /= kernelSums[below] + kernelSums[above] - kernel[0];
    }

    centreOnZeroCrossing (values, tableSize);
    return values;
}

} // namespace transfer_function_editor::Services
