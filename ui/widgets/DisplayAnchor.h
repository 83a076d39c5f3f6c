#pragma once

namespace ui_core
{

/** One spline anchor as the curve view shows it: its id and its normalised plot position (u right, v up, 0..1). */
struct DisplayAnchor
{
    int id = -1;
    double u = 0.0;
    double v = 0.0;

    bool operator== (const DisplayAnchor&) const = default;
};

} // namespace ui_core
