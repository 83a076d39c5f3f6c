#include "editing/OddSymmetry.h"

#include "editing/Snapshot.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace transfer_function_editor
{

namespace
{
    constexpr double centreTolerance = 1e-6; // a fitted anchor this close to x = 0 is the centre anchor
    constexpr double sameX = 1e-9;
    constexpr double mirrorRounding = 1e-9; // relative to the sample, at least absolute

    dsp_core::SplineAnchor plainAnchor (double x, double y) { return { x, y, false, 0.0 }; }

    bool areNegatives (double a, double b) noexcept
    {
        return std::abs (a + b) <= mirrorRounding * std::max (1.0, std::abs (a));
    }

    bool evenHarmonicsAreZero (const dsp_core::LayeredTransferFunction& model)
    {
        const auto& coefficients = model.getCoefficients();
        for (size_t k = 2; k < coefficients.size(); k += 2)
            if (coefficients[k] != 0.0)
                return false;
        return true;
    }

    bool baseLayerIsOdd (const dsp_core::LayeredTransferFunction& model)
    {
        const auto b = model.getBaseLayerSamples();
        const size_t n = b.size();
        const size_t centre = n / 2;

        // The samples at x = 0 are set aside: the pair around it of an even table, the centre
        // sample of an odd one. Making a table odd writes 0 at the centre and keeps its partner,
        // and a later bake of odd harmonics adds to both.
        const size_t pairs = n % 2 == 0 && centre > 0 ? centre - 1 : centre;
        for (size_t j = 0; j < pairs; ++j)
            if (! areNegatives (b[j], b[n - 1 - j]))
                return false;

        return true;
    }

    bool anchorsAreOdd (const std::vector<dsp_core::SplineAnchor>& anchors)
    {
        return sameAnchorPositions (makeSymmetricAnchors (anchors), anchors);
    }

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
        anchors.push_back (plainAnchor (-it->x, -it->y));

    return anchors;
}

bool isAtOrigin (const dsp_core::SplineAnchor& anchor) noexcept
{
    return anchor.x == 0.0 && anchor.y == 0.0;
}

std::vector<dsp_core::SplineAnchor> makeSymmetricAnchors (const std::vector<dsp_core::SplineAnchor>& anchors)
{
    std::vector<dsp_core::SplineAnchor> result;

    for (const auto& a : anchors)
    {
        if (isAtOrigin (a))
            result.push_back (plainAnchor (0.0, 0.0));
        else if (a.x < 0.0)
            result.push_back (a);
    }

    const auto kept = result.size();
    for (size_t k = 0; k < kept; ++k)
        if (! isAtOrigin (result[k]))
            result.push_back (plainAnchor (-result[k].x, -result[k].y));

    if (result.size() < 2)
    {
        result.clear();
        if (std::any_of (anchors.begin(), anchors.end(), isAtOrigin))
            result.push_back (plainAnchor (0.0, 0.0));

        for (const auto& a : anchors)
        {
            if (a.x > 0.0)
            {
                result.push_back (a);
                result.push_back (plainAnchor (-a.x, -a.y));
            }
        }
    }

    std::stable_sort (result.begin(), result.end(), [] (const auto& a, const auto& b)
                      { return a.x < b.x; });
    return result;
}

bool isOddSymmetric (const dsp_core::LayeredTransferFunction& model)
{
    if (! evenHarmonicsAreZero (model))
        return false;

    // Only the layer that is heard counts.
    const auto anchors = model.getSplineLayer().getAnchors();
    if (model.getRenderMode() == dsp_core::LayeredTransferFunction::RenderMode::Spline && ! anchors.empty())
        return anchorsAreOdd (anchors);

    return baseLayerIsOdd (model);
}

} // namespace transfer_function_editor
