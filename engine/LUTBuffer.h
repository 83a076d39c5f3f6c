#pragma once

#include "engine/CurveGrid.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace dsp_core
{

/**
    One lookup table of the output curve: entry j holds the curve at x_j = j / 16383 * 2 - 1,
    with the model version it was rendered from and the extrapolation mode for reads beyond -1..1.
    Owned by LUTBank, which decides which thread may touch it.
*/
struct LUTBuffer
{
    static constexpr int size = 16384;

    /** The input position of entry j. */
    static constexpr double xAt (int j) noexcept { return curveGridX (j, size); }

    LUTBuffer() noexcept
    {
        for (int j = 0; j < size; ++j)
            table[static_cast<std::size_t> (j)] = xAt (j);
    }

    std::array<double, size> table;
    uint64_t version = 0;
    int32_t extrapolationMode = 0;
};

} // namespace dsp_core
