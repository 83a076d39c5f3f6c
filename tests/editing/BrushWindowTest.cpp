/*
 * Checks `BrushWindow::around` and `BrushWindow::gaussianWeight`. `around` yields an inclusive
 * index range lo..hi around a brush centre. The range is clipped to the table and stops short of a
 * protected index that lies on either side of the centre. Each table-driven case names its
 * expected bounds.
 */
#include "editing/BrushWindow.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <optional>
#include <string>

using transfer_function_editor::Services::BrushWindow;

namespace
{
// Table size used by every bounds case except the empty table.
constexpr int N = 16384;

// Expected inclusive bounds for one call of around, named so the test and its output read as that
// name.
struct WindowCase
{
    std::string name;
    int centre;
    int radius;
    int tableSize;
    std::optional<int> protectedIndex;
    int lo;
    int hi; // lo > hi: nothing is visited
};

// Lets gtest print a failing case by its name.
void PrintTo (const WindowCase& c, std::ostream* os) { *os << c.name; }

class BrushWindowBounds : public ::testing::TestWithParam<WindowCase>
{
};

TEST_P (BrushWindowBounds, VisitsTheExpectedIndices)
{
    const auto& c = GetParam();
    const auto window = BrushWindow::around (c.centre, c.radius, c.tableSize, c.protectedIndex);

    // An empty window's exact bounds are left open; only lo > hi is required.
    if (c.lo > c.hi)
    {
        EXPECT_GT (window.lo, window.hi);
        return;
    }
    EXPECT_EQ (window.lo, c.lo);
    EXPECT_EQ (window.hi, c.hi);
}

// Worked example: centre 100, radius 10 gives 90..110. A protected index of 105 stops hi at 104,
// and 95 lifts lo to 96. A protected index equal to the centre or past the edge (111) changes
// nothing.
INSTANTIATE_TEST_SUITE_P (
    Bounds,
    BrushWindowBounds,
    ::testing::Values (
        WindowCase { "interior", 100, 10, N, std::nullopt, 90, 110 },
        WindowCase { "clippedAtTableStart", 3, 10, N, std::nullopt, 0, 13 },
        WindowCase { "clippedAtTableEnd", N - 3, 10, N, std::nullopt, N - 13, N - 1 },
        WindowCase { "radiusZero", 50, 0, N, std::nullopt, 50, 50 },
        WindowCase { "protectedAbove", 100, 10, N, 105, 90, 104 },
        WindowCase { "protectedBelow", 100, 10, N, 95, 96, 110 },
        WindowCase { "protectedRightAbove", 100, 10, N, 101, 90, 100 },
        WindowCase { "protectedRightBelow", 100, 10, N, 99, 100, 110 },
        WindowCase { "protectedAtOuterEdge", 100, 10, N, 110, 90, 109 },
        WindowCase { "protectedBeyondWindow", 100, 10, N, 111, 90, 110 },
        WindowCase { "protectedIsTheCentre", 100, 10, N, 100, 90, 110 },
        WindowCase { "negativeRadius", 100, -1, N, std::nullopt, 1, 0 },
        WindowCase { "largestRadius", 100, INT_MAX, N, std::nullopt, 0, N - 1 },
        WindowCase { "emptyTable", 0, 10, 0, std::nullopt, 1, 0 }),
    [] (const auto& testInfo)
    { return testInfo.param.name; });

// A radius or a sigma of zero gives weight 1 at the centre and 0 one sample away.
TEST (BrushWindow, GaussianWeightIsOneSampleWideForRadiusOrSigmaZero)
{
    for (const auto& [radius, sigma] : { std::pair { 0, 0.4 }, std::pair { 10, 0.0 } })
    {
        EXPECT_EQ (BrushWindow::gaussianWeight (0, radius, sigma), 1.0);
        EXPECT_EQ (BrushWindow::gaussianWeight (1, radius, sigma), 0.0);
    }

    // With sigma 0.4, 2 × 0.4² = 0.32, so the weight at an offset equal to the radius is expected
    // to be exp(-1/0.32).
    EXPECT_DOUBLE_EQ (BrushWindow::gaussianWeight (10, 10, 0.4), std::exp (-1.0 / 0.32));
    // The weight must not depend on the sign of the offset.
    EXPECT_DOUBLE_EQ (BrushWindow::gaussianWeight (-5, 10, 0.4), BrushWindow::gaussianWeight (5, 10, 0.4));
}
} // namespace
