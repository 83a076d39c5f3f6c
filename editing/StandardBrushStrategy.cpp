/*
 * Computes the standard brush's writes. apply() takes the window BrushWindow::around gives for the
 * centre and weighs each index by its distance through falloffWeight. It skips weights under
 * BrushWindow::minimumWeight and blends the old sample towards the target by each remaining
 * weight. Falloff 0 uses BrushWindow's Gaussian with sigma, and 1 to 3 use radius-relative shapes.
 */
#include "editing/StandardBrushStrategy.h"

#include "editing/BrushWindow.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace transfer_function_editor::Services
{

std::optional<double> StandardBrushStrategy::falloffWeight (int falloff, int distance, int radius, double sigma) noexcept
{
    // The Gaussian handles radius itself, so this path skips the radius-zero check below.
    if (falloff == 0)
        return BrushWindow::gaussianWeight (distance, radius, sigma);
    if (falloff < 0 || falloff > 3)
        return std::nullopt;
    // Avoids dividing by zero: only the centre gets full weight.
    if (radius == 0)
        return distance == 0 ? 1.0 : 0.0;

    // q runs from 0 at the centre to 1 at the radius. Radius 4 and distance 2 give q 0.5, for
    // weights 0.54, 0.5 and 0.5 for falloffs 1, 2 and 3.
    const double q = static_cast<double> (distance) / radius;
    switch (falloff)
    {
        case 1:
            // This shape does not reach zero: at q = 1 it is 0.54 - 0.46 = 0.08.
            return 0.54 + 0.46 * std::cos (std::numbers::pi * q);
        case 2:
            // Falls from 1 at the centre to 0 at the radius.
            return (1.0 + std::cos (std::numbers::pi * q)) / 2.0;
        default:
            // Only falloff 3 gets here, since values outside 0 to 3 returned above.
            return 1.0 - q;
    }
}

std::vector<BrushSample> StandardBrushStrategy::apply (int centerIndex,
                                                       double targetValue,
                                                       const SampleReader& sampleAt,
                                                       const BrushParameters& params,
                                                       int tableSize,
                                                       std::optional<int> protectedIndex)
{
    const auto window = BrushWindow::around (centerIndex, params.radius, tableSize, protectedIndex);

    std::vector<BrushSample> samples;
    for (int i = window.lo; i <= window.hi; ++i)
    {
        const auto weight = falloffWeight (params.falloff, std::abs (i - centerIndex), params.radius, params.sigma);
        // An unknown falloff gives no weight for any index, so the brush writes nothing.
        if (! weight.has_value() || *weight < BrushWindow::minimumWeight)
            continue;

        const double old = sampleAt (i);
        // Linear blend: old 0, target 1 and weight 0.25 give 0.25, and weight 1 writes the target
        // exactly.
        samples.push_back ({ i, old * (1.0 - *weight) + *weight * targetValue });
    }
    return samples;
}

} // namespace transfer_function_editor::Services
