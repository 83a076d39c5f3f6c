#pragma once

#include <cstdint>

namespace transfer_function_editor::Services
{

/** One-dimensional gradient noise summed over octaves, in [-1, 1]; the spray and texture patterns are built from it. */
struct GradientNoise
{
    /** More octaves than this add nothing a double can hold; larger counts are limited to it. */
    static constexpr int maxOctaves = 32;

    /** Octave o uses seed + o and frequency 2^o; 0 for fewer than one octave or a position that is not finite. */
    static double at (double x, int32_t seed, int octaves, double persistence) noexcept;

    /** The gradient in [-1, 1] at lattice point k for a seed (MurmurHash3's 32-bit finaliser of seed ^ k). */
    static double gradient (uint32_t seed, uint32_t k) noexcept;
};

} // namespace transfer_function_editor::Services
