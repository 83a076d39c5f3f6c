/*
 * Generates the texture brush's offsets: one gradient-noise value for each index from first to
 * last. The noise is sampled at the index times a step derived from radius and scale, then scaled
 * by sign and amplitude. Finally the values are shifted by centreOnZeroCrossing.
 */
#include "editing/TextureBrushStrategy.h"

#include "editing/GradientNoise.h"

#include <algorithm>

namespace transfer_function_editor::Services
{

TextureBrushStrategy::TextureBrushStrategy()
    : NoiseBrushStrategy (1.0)
{
}

std::vector<double> TextureBrushStrategy::generateNoise (int first, int last, const BrushParameters& params, int tableSize) const
{
    // A reversed range gives an empty vector, not a negative size.
    const int count = std::max (last - first + 1, 0);
    // Scale is taken as a percentage: scale 50 halves radiusRatio's step.
    const double position = radiusRatio (params.radius) * (params.scale * 0.01);
    const double gain = static_cast<double> (getSign()) * params.amplitude;

    std::vector<double> values (static_cast<size_t> (count));
    for (int j = 0; j < count; ++j)
    {
        const double k = static_cast<double> (first) + j;
        values[static_cast<size_t> (j)] = GradientNoise::at (k * position, getSeed(), params.octaves, params.persistence) * gain;
    }

    centreOnZeroCrossing (values, tableSize);
    return values;
}

} // namespace transfer_function_editor::Services
