/*
 * Tests the standard brush kernels. A radius-10 stroke centred at index 1000 paints over a
 * constant old value of -0.5 towards 0.5. The test checks how many samples each falloff shape
 * writes, that the centre reaches the target, and the blend at half the radius.
 */
#include "editing/StandardBrushStrategy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using transfer_function_editor::BrushParameters;
using transfer_function_editor::Services::StandardBrushStrategy;

namespace
{
constexpr int N = 16384;

struct FalloffCase
{
    std::string name;
    int falloff;
    size_t samplesWritten; // radius 10: 21 indices, fewer where the kernel drops below 0.001
    double weightAtHalfRadius;
};

void PrintTo (const FalloffCase& c, std::ostream* os) { *os << c.name; }

class StandardBrushFalloff : public ::testing::TestWithParam<FalloffCase>
{
};

// The centre takes full weight, so its value is exactly the target. Index 1005 lies half the
// radius out. For the linear shape, w = 0.5 gives -0.5 × 0.5 + 0.5 × 0.5 = 0.
TEST_P (StandardBrushFalloff, BlendsTowardsTheTargetByTheKernelWeight)
{
    StandardBrushStrategy brush;
    BrushParameters params;
    params.falloff = GetParam().falloff;
    params.radius = 10;
    const double old = -0.5;
    const double target = 0.5;

    const auto samples = brush.apply (
        1000, target, [old] (int)
        { return old; },
        params,
        N,
        std::nullopt);

    ASSERT_EQ (samples.size(), GetParam().samplesWritten);
    for (const auto& s : samples)
    {
        const double w = GetParam().weightAtHalfRadius;
        if (s.index == 1000)
        {
            EXPECT_DOUBLE_EQ (s.value, target);
        }
        if (s.index == 1005)
        {
            EXPECT_NEAR (s.value, old * (1.0 - w) + w * target, 1e-15);
        }
    }
}

// A falloff value the strategy does not know writes no samples at all.
INSTANTIATE_TEST_SUITE_P (
    Kernels,
    StandardBrushFalloff,
    ::testing::Values (
        FalloffCase { "gaussian", 0, 21, std::exp (-0.25 / 0.32) },
        FalloffCase { "raisedCosine", 1, 21, 0.54 },
        FalloffCase { "hann", 2, 19, 0.5 },
        FalloffCase { "linear", 3, 19, 0.5 },
        FalloffCase { "unknownShape", 4, 0, 0.0 }),
    [] (const auto& testInfo)
    { return testInfo.param.name; });
} // namespace
