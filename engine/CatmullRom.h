#pragma once

namespace dsp_core
{

/** 4-point Catmull-Rom interpolation between p1 (t = 0) and p2 (t = 1). */
inline double catmullRom (double p0, double p1, double p2, double p3, double t) noexcept
{
    return 0.5 * (2.0 * p1 + (p2 - p0) * t + (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3) * t * t + (3.0 * p1 - p0 - 3.0 * p2 + p3) * t * t * t);
}

} // namespace dsp_core
