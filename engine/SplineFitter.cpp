#include "engine/SplineFitter.h"

#include <cmath>

// SplineFitter's tangent algorithms and cubic Hermite evaluation; the curve fit is in SplineFitterCurveFit.cpp.

namespace dsp_core
{

namespace
{
    double clampTangent (double t, const SplineFitter::FitConfig& config) noexcept
    {
        // A NaN stays NaN, as a plain min/max pair would leave it.
        return t < config.minTangent ? config.minTangent : std::min (t, config.maxTangent);
    }

    /** Secants d_k = (y_k+1 - y_k) / h_k, 0 where the width is below 1e-12. */
    std::vector<double> secants (const std::vector<SplineAnchor>& a)
    {
        std::vector<double> d (a.size() - 1);
        for (size_t k = 0; k + 1 < a.size(); ++k)
        {
            const double h = a[k + 1].x - a[k].x;
            d[k] = std::abs (h) < 1e-12 ? 0.0 : (a[k + 1].y - a[k].y) / h;
        }
        return d;
    }

    double width (const std::vector<SplineAnchor>& a, size_t k) noexcept
    {
        return a[k + 1].x - a[k].x;
    }

    /** True when every anchor has its negated twin at the mirrored place in the list, within 1e-9. */
    bool isOddSet (const std::vector<SplineAnchor>& a) noexcept
    {
        constexpr double tolerance = 1e-9;
        const size_t n = a.size();
        for (size_t k = 0; k < n; ++k)
        {
            const auto& twin = a[n - 1 - k];
            if (! (std::abs (a[k].x + twin.x) <= tolerance && std::abs (a[k].y + twin.y) <= tolerance))
                return false;
        }
        return true;
    }

    /** The one-sided tangents at both ends: the first and the last secant, clamped. */
    void setEndTangentsToSecants (std::vector<SplineAnchor>& a, const std::vector<double>& d, const SplineFitter::FitConfig& config)
    {
        a.front().tangent = clampTangent (d.front(), config);
        a.back().tangent = clampTangent (d.back(), config);
    }
} // namespace

//==============================================================================
void SplineFitter::computeTangentsPchip (std::vector<SplineAnchor>& a, const FitConfig& config)
{
    const size_t n = a.size();
    if (n < 2)
        return;

    const auto d = secants (a);
    setEndTangentsToSecants (a, d, config);

    for (size_t k = 1; k + 1 < n; ++k)
    {
        const double dl = d[k - 1], dr = d[k];
        double t = 0.0;

        if (dl * dr > 0.0 && std::abs (dl) >= 1e-12 && std::abs (dr) >= 1e-12)
        {
            const double hl = width (a, k - 1), hr = width (a, k);
            const double w1 = 2.0 * hl + hr;
            const double w2 = hl + 2.0 * hr;
            t = (w1 + w2) / (w1 / dr + w2 / dl);
        }

        a[k].tangent = clampTangent (t, config);
    }

    // Overshoot damping: at most three passes.
    for (int pass = 0; pass < 3; ++pass)
    {
        bool damped = false;

        for (size_t k = 0; k + 1 < n; ++k)
        {
            const double lo = std::min (a[k].y, a[k + 1].y);
            const double hi = std::max (a[k].y, a[k + 1].y);
            const double h = width (a, k);

            for (int s = 1; s <= 4; ++s)
            {
                const double v = evaluateHermiteSegment (a[k], a[k + 1], a[k].x + (s / 5.0) * h);
                if (v < lo - 0.001 || v > hi + 0.001)
                {
                    a[k].tangent *= 0.7;
                    a[k + 1].tangent *= 0.7;
                    damped = true;
                    break;
                }
            }
        }

        if (! damped)
            break;
    }

    // Long segments flatten the tangent at their start (and at the very end).
    for (size_t k = 0; k + 1 < n; ++k)
    {
        const double h = width (a, k);
        if (h > 0.3)
        {
            const double factor = 0.3 / h;
            a[k].tangent *= factor;
            if (k + 2 == n)
                a[n - 1].tangent *= factor;
        }
    }
}

void SplineFitter::computeTangentsFritschCarlson (std::vector<SplineAnchor>& a, const FitConfig& config)
{
    const size_t n = a.size();
    if (n < 2)
        return;

    const auto d = secants (a);
    std::vector<double> t (n, 0.0);

    for (size_t k = 1; k + 1 < n; ++k)
    {
        if (d[k - 1] * d[k] > 0.0)
        {
            const double hl = width (a, k - 1), hr = width (a, k);
            t[k] = ((2.0 * hl + hr) * d[k] + (2.0 * hr + hl) * d[k - 1]) / (3.0 * (hl + hr));
        }
    }

    // Limiter; the end tangents are still 0 here and only set afterwards.
    for (size_t k = 0; k + 1 < n; ++k)
    {
        if (std::abs (d[k]) < 1e-9)
            continue;

        const double alpha = t[k] / d[k];
        const double beta = t[k + 1] / d[k];
        const double r2 = alpha * alpha + beta * beta;

        if (r2 > 9.0)
        {
            const double s = 3.0 / std::sqrt (r2);
            t[k] = s * alpha * d[k];
            t[k + 1] = s * beta * d[k];
        }
    }

    t[0] = d[0];
    t[n - 1] = d[n - 2];

    // The limiter runs left to right, so twins of an odd set can come out limited differently; both
    // take the flatter one (0 when they disagree in sign), which keeps every segment within the
    // limit and the curve odd.
    if (isOddSet (a))
    {
        for (size_t k = 0; k < n / 2; ++k)
        {
            const double left = t[k], right = t[n - 1 - k];
            const double shared = left * right <= 0.0 ? 0.0 : (std::abs (left) <= std::abs (right) ? left : right);
            t[k] = shared;
            t[n - 1 - k] = shared;
        }
    }

    for (size_t k = 0; k < n; ++k)
        a[k].tangent = clampTangent (t[k], config);
}

void SplineFitter::computeTangentsAkima (std::vector<SplineAnchor>& a, const FitConfig& config)
{
    const size_t n = a.size();
    if (n < 2)
        return;

    const auto d = secants (a);

    if (n == 2)
    {
        // A single secant leaves nothing to extrapolate from: both ends take it.
        a[0].tangent = a[1].tangent = clampTangent (d[0], config);
        return;
    }

    std::vector<double> m (n + 3, 0.0);
    for (size_t k = 0; k + 1 < n; ++k)
        m[k + 2] = d[k];

    m[0] = m[1] = 2.0 * m[2] - m[3];
    m[n + 1] = m[n + 2] = 2.0 * m[n] - m[n - 1];

    for (size_t i = 0; i < n; ++i)
    {
        const double g = std::abs (m[i + 1] - m[i]);
        const double q = std::abs (m[i + 3] - m[i + 2]);
        const double t = (g + q < 1e-9) ? (m[i + 1] + m[i + 2]) / 2.0
                                        : (g * m[i + 2] + q * m[i + 1]) / (g + q);
        a[i].tangent = clampTangent (t, config);
    }
}

void SplineFitter::computeTangentsFiniteDifference (std::vector<SplineAnchor>& a, const FitConfig& config)
{
    const size_t n = a.size();
    if (n < 2)
        return;

    const auto d = secants (a);
    setEndTangentsToSecants (a, d, config);

    for (size_t k = 1; k + 1 < n; ++k)
    {
        const double w = a[k + 1].x - a[k - 1].x;
        const double t = w < 1e-12 ? 0.0 : (a[k + 1].y - a[k - 1].y) / w;
        a[k].tangent = clampTangent (t, config);
    }
}

void SplineFitter::computeTangents (std::vector<SplineAnchor>& anchors, const FitConfig& config)
{
    switch (config.tangentAlgorithm)
    {
        case FritschCarlson:
            computeTangentsFritschCarlson (anchors, config);
            break;
        case Akima:
            computeTangentsAkima (anchors, config);
            break;
        case FiniteDifference:
            computeTangentsFiniteDifference (anchors, config);
            break;
        default:
            computeTangentsPchip (anchors, config);
            break;
    }
}

//==============================================================================
double SplineFitter::evaluateHermiteSegment (const SplineAnchor& a, const SplineAnchor& b, double x) noexcept
{
    const double h = b.x - a.x;
    if (! (std::abs (h) >= 1e-12))
        return a.y;

    const double raw = (x - a.x) / h;
    const double u = raw > 0.0 ? (raw < 1.0 ? raw : 1.0) : 0.0; // NaN lands on the start
    const double u2 = u * u;
    const double u3 = u2 * u;

    return (2.0 * u3 - 3.0 * u2 + 1.0) * a.y
           + (u3 - 2.0 * u2 + u) * h * a.tangent
           + (3.0 * u2 - 2.0 * u3) * b.y
           + (u3 - u2) * h * b.tangent;
}

int SplineFitter::findSegment (const std::vector<SplineAnchor>& anchors, double x) noexcept
{
    // First anchor whose x is not below x, minus one.
    int lo = 0;
    int hi = static_cast<int> (anchors.size());

    while (lo < hi)
    {
        const int mid = lo + (hi - lo) / 2;
        if (anchors[static_cast<size_t> (mid)].x < x)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo - 1;
}

double SplineFitter::evaluateSpline (const std::vector<SplineAnchor>& anchors, double x) noexcept
{
    const int n = static_cast<int> (anchors.size());
    if (n == 0)
        return 0.0;
    if (n == 1)
        return anchors.front().y;

    const int k = findSegment (anchors, x);
    if (k < 0)
        return anchors.front().y;
    if (k < n - 1)
        return evaluateHermiteSegment (anchors[static_cast<size_t> (k)], anchors[static_cast<size_t> (k) + 1], x);
    return anchors.back().y;
}

} // namespace dsp_core
