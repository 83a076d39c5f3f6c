#pragma once

#include <algorithm>
#include <cmath>

namespace dsp_core
{

/** Replaces NaN and infinity by 0, so that no non-finite number taken from outside enters a table. */
inline double finiteOrZero (double value) noexcept
{
    return std::isfinite (value) ? value : 0.0;
}

/** A number read from outside limited to lowest..highest; NaN and infinity give the fallback. */
template <typename Number>
Number finiteWithin (Number value, Number lowest, Number highest, Number fallback) noexcept
{
    return std::isfinite (value) ? std::clamp (value, lowest, highest) : fallback;
}

/** A number read from outside as an int in lowest..highest (NaN reads as 0), limited before the conversion, which is undefined for out-of-range doubles. */
inline int limitedInt (double value, int lowest, int highest) noexcept
{
    return static_cast<int> (std::clamp (finiteOrZero (value), static_cast<double> (lowest), static_cast<double> (highest)));
}

/** True when any of the samples is NaN or infinite. One pass, no branches inside the loop. */
inline bool containsNonFinite (const double* samples, int numSamples) noexcept
{
    // x * 0 is 0 for finite x and NaN otherwise; four sums keep the adds independent.
    double sums[4] = { 0.0, 0.0, 0.0, 0.0 };
    int i = 0;

    for (; i + 4 <= numSamples; i += 4)
    {
        sums[0] += samples[i] * 0.0;
        sums[1] += samples[i + 1] * 0.0;
        sums[2] += samples[i + 2] * 0.0;
        sums[3] += samples[i + 3] * 0.0;
    }

    for (; i < numSamples; ++i)
        sums[0] += samples[i] * 0.0;

    const double total = sums[0] + sums[1] + sums[2] + sums[3];
    return total != total;
}

} // namespace dsp_core
