#include "editing/OddSymmetry.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace transfer_function_editor
{

namespace
{
    constexpr double centreTolerance = 1e-6; // a fitted anchor this close to x = 0 is the centre anchor
    constexpr double sameX = 1e-9;

    void writeIfDifferent (dsp_core::LayeredTransferFunction& model, int index, double value)
    {
        // Numeric comparison: -0 and +0 count as the same value.
        if (model.getBaseLayerValue (index) != value)
            model.setBaseLayerValue (index, value);
    }
} // namespace

void makeBaseLayerOdd (dsp_core::LayeredTransferFunction& model)
{
    const int n = model.getTableSize();
    const int centre = n / 2;

    for (int j = 0; j < centre; ++j)
    {
        const int mirror = n - 1 - j;
        if (mirror != centre) // the centre is set to 0 below, whatever its partner holds
            writeIfDifferent (model, mirror, -model.getBaseLayerValue (j));
    }

    if (n > 0)
        writeIfDifferent (model, centre, 0.0);
}

std::vector<dsp_core::SplineAnchor> mirrorLowerHalf (const std::vector<dsp_core::SplineAnchor>& fitted)
{
    std::vector<dsp_core::SplineAnchor> lower;
    std::optional<dsp_core::SplineAnchor> centre;

    for (const auto& a : fitted)
    {
        if (! std::isfinite (a.x) || ! std::isfinite (a.y))
            continue;

        if (std::abs (a.x) < centreTolerance)
        {
            // One centre anchor however many the fit put near x = 0: each would be its own mirror.
            if (! centre.has_value())
                centre = dsp_core::SplineAnchor { 0.0, 0.0, a.hasCustomTangent, a.tangent };
        }
        else if (a.x < 0.0)
        {
            lower.push_back (a);
        }
    }

    std::stable_sort (lower.begin(), lower.end(), [] (const auto& a, const auto& b)
                      { return a.x < b.x; });
    lower.erase (std::unique (lower.begin(), lower.end(), [] (const auto& a, const auto& b)
                              { return b.x - a.x <= sameX; }),
                 lower.end());

    std::vector<dsp_core::SplineAnchor> anchors (lower);
    if (centre.has_value())
        anchors.push_back (*centre);
    for (auto it = lower.rbegin(); it != lower.rend(); ++it)
        anchors.push_back ({ -it->x, -it->y, false, 0.0 });

    return anchors;
}

} // namespace transfer_function_editor
