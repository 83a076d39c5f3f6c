#pragma once

#include <cmath>

namespace dsp_core
{

/** Replaces NaN and infinity by 0, so that no non-finite number taken from outside enters a table. */
inline double finiteOrZero (double value) noexcept
{
    return std::isfinite (value) ? value : 0.0;
}

} // namespace dsp_core
