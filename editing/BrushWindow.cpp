/*
 * Computes the clamped index window a brush visits and the Gaussian weight it gives each distance
 * from the centre.
 */
#include "editing/BrushWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace transfer_function_editor::Services
{

BrushWindow BrushWindow::around (int centre, int radius, int tableSize, std::optional<int> protectedIndex) noexcept
{
    if (radius < 0 || tableSize <= 0)
        return {};

    // Wide arithmetic: centre + radius may not fit an int.
    int64_t hi = std::min<int64_t> (int64_t { centre } + radius, tableSize - 1);
    int64_t lo = std::max<int64_t> (int64_t { centre } - radius, 0);

    // For example, centre 50, radius 10 and protected index 55 give hi 54; a protected index equal
    // to the centre cuts neither side.
    if (protectedIndex.has_value())
    {
        const int64_t p = *protectedIndex;
        if (p > centre && p <= hi)
            hi = p - 1;
        if (p < centre && p >= lo)
            lo = p + 1;
    }

    // A centre far outside the table also lands here: centre 20000 with radius 10 in 16384 samples
    // gives lo 19990, which is greater than hi 16383.
    if (lo > hi)
        return {};
    return { static_cast<int> (lo), static_cast<int> (hi) };
}

double BrushWindow::gaussianWeight (int distance, int radius, double sigma) noexcept
{
    // This avoids dividing by a zero radius or sigma.
    if (radius == 0 || sigma == 0.0)
        return distance == 0 ? 1.0 : 0.0;

    const double q = static_cast<double> (distance) / radius;
    return std::exp (-(q * q) / (2.0 * sigma * sigma));
}

} // namespace transfer_function_editor::Services
