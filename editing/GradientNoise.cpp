/*
 * Builds smooth noise from hashed gradients. Each octave picks the two lattice points around its
 * position, blends their gradient ramps with a quintic fade, and adds the result weighted by an
 * amplitude that shrinks by persistence. The sum is divided by the total weight.
 */
#include "editing/GradientNoise.h"

#include <algorithm>
#include <cmath>

namespace transfer_function_editor::Services
{

double GradientNoise::gradient (uint32_t seed, uint32_t k) noexcept
{
    uint32_t h = seed ^ k;
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    // Spreads the full 32-bit hash over [-1, 1]: 0 maps to -1 and 4294967295 maps to 1.
    return 2.0 * h / 4294967295.0 - 1.0;
}

double GradientNoise::at (double x, int32_t seed, int octaves, double persistence) noexcept
{
    const int count = std::min (octaves, maxOctaves);
    double total = 0.0;
    double weightSum = 0.0;
    double amplitude = 1.0;
    double frequency = 1.0;

    for (int o = 0; o < count; ++o)
    {
        const double p = frequency * x;
        if (! std::isfinite (p))
            return 0.0;

        // The lattice index wraps like a 32-bit integer, so any finite position has one.
        const double cell = std::floor (p);
        // A negative cell wraps as well: -1 becomes 4294967295, so k + 1 wraps to 0, which is its
        // neighbour.
        const auto k = static_cast<uint32_t> (static_cast<int64_t> (std::fmod (cell, 4294967296.0)));
        const double t = p - cell;
        const uint32_t octaveSeed = static_cast<uint32_t> (seed) + static_cast<uint32_t> (o);

        // Each ramp is 0 at its own lattice point, so every octave is 0 at whole-number positions.
        const double u = gradient (octaveSeed, k) * t;
        const double v = gradient (octaveSeed, k + 1u) * (t - 1.0);
        // 6t^5 - 15t^4 + 10t^3 runs from 0 to 1 with flat first and second derivatives at both
        // ends, so neighbouring cells join smoothly.
        const double s = t * t * t * (t * (6.0 * t - 15.0) + 10.0);
        total += (u + s * (v - u)) * amplitude;
        weightSum += amplitude;
        amplitude *= persistence;
        frequency *= 2.0;
    }

    // With a count below 1 no octave runs and weightSum stays 0, so the result is 0.
    return weightSum != 0.0 ? total / weightSum : 0.0;
}

} // namespace transfer_function_editor::Services
