#pragma once

#include <cstdint>

namespace transfer_function_editor
{

/** The parameter block every brush reads; held by the brush settings and copied into each snapshot. */
struct BrushParameters
{
    int32_t falloff = 0; // standard kernel: 0 Gaussian, 1 raised cosine, 2 Hann, 3 linear
    int32_t radius = 80; // half-width in table samples
    double sigma = 0.4; // Gaussian width relative to the radius
    double strength = 0.5; // roller smoothing strength
    double frequency = 40.0; // spray frequency factor
    double rate = 0.05; // noise amplitude growth per paint step
    double amplitude = 0.2; // noise amplitude factor
    double scale = 0.5; // spatial scale of the noise patterns
    int32_t octaves = 4; // gradient-noise octaves
    double persistence = 0.5; // amplitude ratio between successive octaves

    bool operator== (const BrushParameters&) const = default;
};

} // namespace transfer_function_editor
