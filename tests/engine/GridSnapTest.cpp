/*
 * Tests snapToGrid. It rounds each coordinate to the nearest multiple of the step, sending exact
 * halves away from zero. It returns the point unchanged when the step is zero, negative or NaN.
 */
#include "engine/GridSnap.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
TEST (GridSnap, RoundsEachCoordinateToTheGridHalvesAwayFromZero)
{
    // With step 0.25, 0.37 is 1.48 steps and rounds to 0.25. 0.125 is exactly half a step, so it
    // goes to 0.25, and -0.125 goes to -0.25.
    const struct
    {
        juce::Point<double> in;
        double step;
        juce::Point<double> out;
    } cases[] = {
        { { 0.37, -0.13 }, 0.25, { 0.25, -0.25 } },
        { { 0.125, -0.125 }, 0.25, { 0.25, -0.25 } },
        { { 0.124, -0.124 }, 0.25, { 0.0, 0.0 } },
        { { 1.0, -1.0 }, 0.25, { 1.0, -1.0 } },
        { { 0.33, 0.9 }, 0.5, { 0.5, 1.0 } },
        { { 0.37, -0.13 }, 0.0, { 0.37, -0.13 } },
        { { 0.37, -0.13 }, -0.25, { 0.37, -0.13 } },
        { { 0.37, -0.13 }, std::numeric_limits<double>::quiet_NaN(), { 0.37, -0.13 } },
    };

    for (const auto& c : cases)
    {
        const auto snapped = dsp_core::snapToGrid (c.in, c.step);
        EXPECT_DOUBLE_EQ (snapped.x, c.out.x) << c.in.x << " step " << c.step;
        EXPECT_DOUBLE_EQ (snapped.y, c.out.y) << c.in.y << " step " << c.step;
    }
}
} // namespace
