#pragma once

namespace dsp_core
{

/**
    The x of point index among size evenly spaced points over minX..maxX (minX for a single point):
    the grid of the model's base table, the lookup tables and the display curve.
*/
constexpr double curveGridX (int index, int size, double minX = -1.0, double maxX = 1.0) noexcept
{
    const double span = size > 1 ? static_cast<double> (size - 1) : 1.0;
    return minX + (maxX - minX) * index / span;
}

} // namespace dsp_core
