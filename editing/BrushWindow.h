#pragma once

#include "editing/BrushParameters.h"
#include "editing/BrushSample.h"

#include <cstdlib>
#include <optional>
#include <vector>

namespace transfer_function_editor::Services
{

/**
    The table indices a brush visits around its centre: centre +- radius limited to the table, and cut
    one sample short of a protected index that lies inside it, so the protected sample and everything
    beyond it on that side are left out. Empty (lo > hi) for a negative radius or an empty table.
*/
struct BrushWindow
{
    int lo = 0;
    int hi = -1;

    static BrushWindow around (int centre, int radius, int tableSize, std::optional<int> protectedIndex) noexcept;

    /** exp(-(d/r)^2 / (2 sigma^2)) for d = |index - centre|; 1 at the centre and 0 elsewhere when r or sigma is 0. */
    static double gaussianWeight (int distance, int radius, double sigma) noexcept;

    /** Weights below this are not painted. */
    static constexpr double minimumWeight = 0.001;

    /** For each index of the window whose Gaussian weight reaches minimumWeight, in order: { i, valueAt (i, weight) }. */
    template <typename ValueAt>
    static std::vector<BrushSample> gaussianSamples (int centre, const BrushParameters& params, int tableSize, std::optional<int> protectedIndex, ValueAt valueAt)
    {
        const auto window = around (centre, params.radius, tableSize, protectedIndex);
        std::vector<BrushSample> samples;
        for (int i = window.lo; i <= window.hi; ++i)
        {
            const double weight = gaussianWeight (std::abs (i - centre), params.radius, params.sigma);
            if (weight >= minimumWeight)
                samples.push_back ({ i, valueAt (i, weight) });
        }
        return samples;
    }
};

} // namespace transfer_function_editor::Services
