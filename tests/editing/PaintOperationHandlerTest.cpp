/*
 * Tests PaintOperationHandler through a PaintRig, which pairs a model with a brush and a handler.
 * Pointer positions from 0 to 1 map to a table index and a target value. Under the Standard brush,
 * a second step at a new index draws a straight segment, and a step at the same index applies the
 * Gaussian kernel. Other brush types paint only a window around the current index. With the rig's
 * oddSymmetry flag set, each written sample also writes its negation at index N - 1 - i, and the
 * centre pair ends as exact negatives. The model version rises once for each written sample,
 * mirrors included.
 */
#include "editing/PaintOperationHandler.h"

#include "PaintRig.h"
#include "editing/BrushWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using test_support::PaintRig;
using transfer_function_editor::BrushSize;
using transfer_function_editor::BrushType;

namespace
{
constexpr int N = PaintRig::n;
constexpr int c = PaintRig::centre;
// Non-finite pointer coordinates used by the edge cases.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// A copy of every sample, taken before a step so changedSince can compare against it.
std::vector<double> tableOf (const PaintRig& rig)
{
    std::vector<double> table (N);
    for (int i = 0; i < N; ++i)
        table[static_cast<size_t> (i)] = rig.at (i);
    return table;
}

/** Indices whose value differs from the table before. */
std::vector<int> changedSince (const PaintRig& rig, const std::vector<double>& before)
{
    std::vector<int> changed;
    for (int i = 0; i < N; ++i)
        if (rig.at (i) != before[static_cast<size_t> (i)])
            changed.push_back (i);
    return changed;
}

//==============================================================================
struct PointerCase
{
    std::string name;
    // Pointer position scaled to the view: x runs along the table and y from -1 at 0 to +1 at 1.
    double x01;
    double y01;
    std::optional<int> index; // none: nothing is painted
    // Expected value at index; ignored when nothing is painted.
    double value;
};

void PrintTo (const PointerCase& row, std::ostream* os) { *os << row.name; }

class PaintPointer : public ::testing::TestWithParam<PointerCase>
{
};

TEST_P (PaintPointer, MapsThePositionToAnIndexAndATarget)
{
    // Radius 0 limits a step to one sample and turning oddSymmetry off removes the mirror, so
    // exactly one write is expected. The fill of 0.25 differs from every expected target.
    PaintRig rig;
    rig.oddSymmetry = false;
    rig.setRadius (0);
    rig.fill ([] (int)
              { return 0.25; });
    const auto version = rig.model->getVersion();

    rig.beginStroke();
    rig.handler.paintAt (GetParam().x01, GetParam().y01);

    // A rejected position must leave the version unchanged and the current index at -1.
    if (! GetParam().index.has_value())
    {
        EXPECT_EQ (rig.model->getVersion(), version);
        EXPECT_EQ (rig.handler.getCurrentIndex(), -1);
        return;
    }
    const int index = *GetParam().index;
    EXPECT_EQ (rig.handler.getCurrentIndex(), index);
    EXPECT_EQ (rig.handler.getLastIndex(), index);
    EXPECT_EQ (rig.at (index), GetParam().value);
    EXPECT_EQ (rig.model->getVersion(), version + 1);
}

// y maps to 2y - 1, so 0.75 gives 0.5 and 4.0 clamps to 1.0. An x outside 0 to 1, even an infinite
// one, clamps to an end index, while NaN in either coordinate or an infinite y paints nothing.
INSTANTIATE_TEST_SUITE_P (
    Edges,
    PaintPointer,
    ::testing::Values (
        PointerCase { "leftEdge", 0.0, 0.0, 0, -1.0 },
        PointerCase { "rightEdge", 1.0, 1.0, N - 1, 1.0 },
        PointerCase { "middle", 0.5, 0.5, c, 0.0 },
        PointerCase { "quarter", 0.25, 0.75, N / 4, 0.5 },
        PointerCase { "leftOfTable", -0.5, 0.75, 0, 0.5 },
        PointerCase { "rightOfTable", 3.0, 0.75, N - 1, 0.5 },
        PointerCase { "infinitelyLeft", -inf, 0.75, 0, 0.5 },
        PointerCase { "infinitelyRight", inf, 0.75, N - 1, 0.5 },
        PointerCase { "aboveTheTopIsClamped", 0.25, 4.0, N / 4, 1.0 },
        PointerCase { "xIsNaN", nan, 0.75, std::nullopt, 0.0 },
        PointerCase { "yIsNaN", 0.25, nan, std::nullopt, 0.0 },
        PointerCase { "yIsInfinite", 0.25, inf, std::nullopt, 0.0 }),
    [] (const auto& testInfo)
    { return testInfo.param.name; });

//==============================================================================
TEST (PaintOperationHandler, AStandardDragDrawsAStraightSegmentAndItsMirror)
{
    PaintRig rig;
    // The ramp makes the table odd but not constant, so a changed sample is easy to spot.
    rig.fillOdd ([] (int k)
                 { return -0.3 + 1e-5 * k; });
    rig.beginStroke();
    // The first step fixes the segment's start sample at index 100.
    rig.paintAtIndex (100, 0.2);
    const auto before = tableOf (rig);
    const double start = rig.at (100);
    const auto version = rig.model->getVersion();

    // For example k = 105 lies halfway, at start + (0.7 - start) / 2. Index 100 is rewritten with
    // its own value, so it is missing from changedSince but still counted in the version: 11
    // samples plus 11 mirrors give 22.
    rig.paintAtIndex (110, 0.7);

    for (int k = 100; k <= 110; ++k)
    {
        EXPECT_DOUBLE_EQ (rig.at (k), start + (0.7 - start) * (k - 100) / 10.0) << k;
        EXPECT_EQ (rig.at (N - 1 - k), -rig.at (k)) << k;
    }
    for (const int k : changedSince (rig, before))
        EXPECT_TRUE ((k >= 101 && k <= 110) || (k >= N - 111 && k <= N - 102)) << k;
    EXPECT_EQ (rig.model->getVersion(), version + 22) << "one raise per written sample, the radius plays no part";
}

// Repeating the same index draws no segment; the kernel is applied a second time around 3000.
TEST (PaintOperationHandler, ASecondStepAtTheSameIndexAppliesTheKernelAgain)
{
    PaintRig rig;
    rig.oddSymmetry = false;
    rig.fill ([] (int)
              { return 0.0; });
    rig.beginStroke();
    rig.paintAtIndex (3000, 1.0);
    const auto before = tableOf (rig);

    rig.paintAtIndex (3000, 1.0);

    // A kernel on both sides of the index, not a segment.
    const auto changed = changedSince (rig, before);
    // The changed range must reach more than 10 samples on each side of 3000.
    EXPECT_LT (changed.front(), 2990);
    EXPECT_GT (changed.back(), 3010);
}

TEST (PaintOperationHandler, AKernelWritesTheBlendAndUnderOddSymmetryItsNegationAtTheMirror)
{
    PaintRig rig;
    rig.fill ([] (int)
              { return 0.0; });
    // The brush's radius and sigma give the window that is expected.
    const auto& params = rig.brush.getParameters();
    const auto version = rig.model->getVersion();

    rig.beginStroke();
    rig.paintAtIndex (3000, 0.5);

    int written = 0;
    for (int k = 0; k < c; ++k)
    {
        const double weight = transfer_function_editor::Services::BrushWindow::gaussianWeight (std::abs (k - 3000), params.radius, params.sigma);
        // A sample lies in the kernel when it is within the radius and its Gaussian weight is at
        // least 0.001. On a zero table the blend then equals weight x target exactly.
        const bool inKernel = std::abs (k - 3000) <= params.radius && weight >= 0.001;
        ASSERT_EQ (rig.at (k), inKernel ? weight * 0.5 : 0.0) << k;
        ASSERT_EQ (rig.at (N - 1 - k), -rig.at (k)) << k;
        // Each kernel sample and its mirror count as two writes, which must match the version
        // rise.
        written += inKernel ? 2 : 0;
    }
    EXPECT_EQ (rig.model->getVersion(), version + static_cast<uint64_t> (written));

    // With the mirror off, a new stroke at 5000 may change only samples within the radius of 5000.
    rig.oddSymmetry = false;
    const auto before = tableOf (rig);
    rig.beginStroke();
    rig.paintAtIndex (5000, 0.6);
    for (const int k : changedSince (rig, before))
        EXPECT_LE (std::abs (k - 5000), params.radius) << "without odd symmetry only the window changes";
}

class ContinuousAndNoiseBrushes : public ::testing::TestWithParam<BrushType>
{
};

// A jump from 1000 to 6000 must draw no segment for these brushes: only samples within the radius
// of 6000 change. The fill varies every seventh sample so that smoothing brushes have something to
// change.
TEST_P (ContinuousAndNoiseBrushes, PaintOnlyAroundTheCurrentIndexHoweverFarThePointerMoved)
{
    PaintRig rig;
    rig.oddSymmetry = false;
    rig.brush.setType (GetParam());
    rig.brush.applySize (BrushSize::Small);
    // Every seventh sample is 0.5 and the rest are -0.2.
    rig.fill ([] (int k)
              { return k % 7 == 0 ? 0.5 : -0.2; });
    rig.beginStroke();
    rig.paintAtIndex (1000, 0.0);
    const auto before = tableOf (rig);

    rig.paintAtIndex (6000, 0.0);

    const auto changed = changedSince (rig, before);
    ASSERT_FALSE (changed.empty());
    for (const int k : changed)
        EXPECT_LE (std::abs (k - 6000), rig.brush.getParameters().radius) << k;
}

INSTANTIATE_TEST_SUITE_P (Kernels, ContinuousAndNoiseBrushes, ::testing::Values (BrushType::Roller, BrushType::Spray, BrushType::Smudge, BrushType::Texture));

//==============================================================================
TEST (PaintOperationHandler, UnderOddSymmetryAWindowAroundTheCentreStopsShortOfIt)
{
    // With radius 10, a step at c - 3 would span c - 13 to c + 7; it is cut to end at c - 1. A
    // step at c + 3 is cut to start at c + 1.
    PaintRig rig;
    rig.setRadius (10);
    // fillOdd puts 0.1 in the lower half and -0.1 in the upper half, as the assertions on c and c
    // - 1 below show.
    rig.fillOdd ([] (int)
                 { return 0.1; });

    // From below the window ends at c - 1 and the mirror writes c.
    rig.beginStroke();
    rig.paintAtIndex (c - 3, 0.9);
    EXPECT_NE (rig.at (c - 1), 0.1);
    EXPECT_EQ (rig.at (c), -rig.at (c - 1));
    EXPECT_EQ (rig.firstUnevenPair(), -1);

    // From above the window starts at c + 1: the centre pair keeps its values.
    rig.fillOdd ([] (int)
                 { return 0.1; });
    rig.beginStroke();
    rig.paintAtIndex (c + 3, 0.9);
    EXPECT_EQ (rig.at (c), -0.1);
    EXPECT_EQ (rig.at (c - 1), 0.1);
    EXPECT_NE (rig.at (c + 1), -0.1);
    EXPECT_EQ (rig.firstUnevenPair(), -1);

    // A window whose lowest sample is exactly c is not cut: c is painted, c - 1 mirrors it.
    rig.fillOdd ([] (int)
                 { return 0.1; });
    rig.beginStroke();
    // At c + 10 the window spans c to c + 20; c is its first sample, so it is painted and c - 1
    // takes its negation.
    rig.paintAtIndex (c + 10, 0.9);
    EXPECT_NE (rig.at (c), -0.1);
    EXPECT_EQ (rig.at (c - 1), -rig.at (c));
}

struct CentreStroke
{
    std::string name;
    BrushType type;
    int radius; // 0: the type's Large preset
    // A stroke may move across the centre in either direction, so segments and kernels both reach
    // the centre pair.
    std::vector<std::pair<int, double>> steps; // index and target of each paint step
};

void PrintTo (const CentreStroke& row, std::ostream* os) { *os << row.name; }

class OddSymmetryAtTheCentre : public ::testing::TestWithParam<CentreStroke>
{
};

TEST_P (OddSymmetryAtTheCentre, EveryPairEndsAsExactNegatives)
{
    PaintRig rig;
    rig.brush.setType (GetParam().type);
    rig.brush.applySize (BrushSize::Large);
    if (GetParam().radius > 0)
        rig.setRadius (GetParam().radius);
    rig.fillOdd ([] (int k)
                 { return std::sin (k * 0.001) * 0.5; });

    rig.beginStroke();
    for (const auto& [index, target] : GetParam().steps)
        rig.paintAtIndex (index, target);

    // firstUnevenPair returns -1 when every pair i and N - 1 - i holds exact negatives; the values
    // must also stay within [-1, 1].
    EXPECT_EQ (rig.firstUnevenPair(), -1);
    for (int i = 0; i < N; ++i)
        ASSERT_LE (std::abs (rig.at (i)), 1.0) << i;
}

// Covers pointers at or just below the centre, windows ending at it, segments crossing it up,
// down, ending or starting there, a long drag back and forth, and each kernel brush at the Large
// preset.
INSTANTIATE_TEST_SUITE_P (
    Strokes,
    OddSymmetryAtTheCentre,
    ::testing::Values (
        CentreStroke { "pointerAtTheCentre", BrushType::Standard, 0, { { c, 0.8 } } },
        CentreStroke { "pointerJustBelowTheCentre", BrushType::Standard, 0, { { c - 1, 0.8 } } },
        CentreStroke { "windowEndingAtTheCentre", BrushType::Standard, 10, { { c - 10, 0.8 } } },
        CentreStroke { "radiusOneWindowEndingAtTheCentre", BrushType::Standard, 1, { { c - 1, 0.8 } } },
        CentreStroke { "segmentUpAcrossTheCentre", BrushType::Standard, 0, { { c - 40, -0.5 }, { c + 25, 0.6 } } },
        CentreStroke { "segmentDownAcrossTheCentre", BrushType::Standard, 0, { { c + 40, 0.5 }, { c - 25, 0.3 } } },
        CentreStroke { "segmentEndingAtTheCentre", BrushType::Standard, 0, { { c - 30, 0.4 }, { c, 0.9 } } },
        CentreStroke { "segmentFromTheCentre", BrushType::Standard, 0, { { c, 0.9 }, { c + 30, -0.2 } } },
        CentreStroke { "dragOverTheCentre", BrushType::Standard, 0, { { c - 300, 0.2 }, { c - 90, 0.5 }, { c + 5, 0.9 }, { c + 200, 0.1 }, { c - 2, -0.7 } } },
        CentreStroke { "rollerAtTheCentre", BrushType::Roller, 0, { { c, 0.0 }, { c, 0.0 }, { c - 1, 0.0 } } },
        CentreStroke { "sprayAtTheCentre", BrushType::Spray, 0, { { c, 0.0 }, { c - 1, 0.0 }, { c + 1, 0.0 } } },
        CentreStroke { "smudgeAtTheCentre", BrushType::Smudge, 0, { { c, 0.0 }, { c - 1, 0.0 } } },
        CentreStroke { "textureAtTheCentre", BrushType::Texture, 0, { { c, 0.0 }, { c + 1, 0.0 } } }),
    [] (const auto& testInfo)
    { return testInfo.param.name; });

TEST (PaintOperationHandler, APointerAtTheCentrePaintsItsSampleAndMirrorsTheLowerHalf)
{
    PaintRig rig;
    rig.fillOdd ([] (int)
                 { return 0.0; });

    rig.beginStroke();
    // x 0.5 maps to index c and y 0.9 to target 2 x 0.9 - 1 = 0.8.
    rig.handler.paintAt (0.5, 0.9); // index c, target 0.8

    EXPECT_EQ (rig.at (c), 0.8);
    EXPECT_EQ (rig.at (c - 1), -0.8);
    EXPECT_EQ (rig.firstUnevenPair(), -1);
}

TEST (PaintOperationHandler, NoiseBrushesLeaveTheCentrePairAtZero)
{
    // Five steps at the centre on a zero table must leave c and c - 1 at zero. The check at c +
    // 100 shows the brush did paint within its window.
    for (const auto type : { BrushType::Spray, BrushType::Smudge, BrushType::Texture })
    {
        PaintRig rig;
        rig.brush.setType (type);
        rig.brush.applySize (BrushSize::Large);
        rig.fill ([] (int)
                  { return 0.0; });

        rig.beginStroke();
        for (int step = 0; step < 5; ++step)
            rig.handler.paintAt (0.5, 0.5);

        EXPECT_EQ (rig.at (c), 0.0) << static_cast<int> (type);
        EXPECT_EQ (rig.at (c - 1), 0.0) << static_cast<int> (type);
        EXPECT_NE (rig.at (c + 100), 0.0) << static_cast<int> (type);
    }
}

//==============================================================================
struct BrushAndSize
{
    BrushType type;
    BrushSize size;
};

class EveryBrushAtEverySize : public ::testing::TestWithParam<BrushAndSize>
{
};

TEST_P (EveryBrushAtEverySize, LeavesFiniteValuesWithinRangeAndTheTableOdd)
{
    PaintRig rig;
    rig.brush.setType (GetParam().type);
    rig.brush.applySize (GetParam().size);
    // Values near ±1 in runs of 25 test the range limit; fillOdd keeps the start odd.
    rig.fillOdd ([] (int k)
                 { return k % 50 < 25 ? 0.999 : -1.0; });

    for (int stroke = 0; stroke < 3; ++stroke)
    {
        rig.beginStroke();
        for (int step = 0; step <= 40; ++step)
        {
            // x sweeps from 0.3 to 0.7 across the centre. y alternates between 1.5, which clamps
            // to a target of 1, and -0.5, which clamps to -1. A tick of 0.05 follows each step.
            rig.handler.paintAt (0.3 + 0.01 * step, step % 2 == 0 ? 1.5 : -0.5);
            rig.brush.getStrategy().tick (0.05);
        }
    }

    for (int i = 0; i < N; ++i)
    {
        ASSERT_TRUE (std::isfinite (rig.at (i))) << i;
        ASSERT_LE (std::abs (rig.at (i)), 1.0) << i;
    }
    EXPECT_EQ (rig.firstUnevenPair(), -1);
}

// Every brush type at every size: 5 x 3 = 15 cases.
std::vector<BrushAndSize> everyBrushAndSize()
{
    std::vector<BrushAndSize> all;
    for (const auto type : { BrushType::Standard, BrushType::Roller, BrushType::Spray, BrushType::Smudge, BrushType::Texture })
        for (const auto size : { BrushSize::Small, BrushSize::Medium, BrushSize::Large })
            all.push_back ({ type, size });
    return all;
}

std::string brushAndSizeName (const ::testing::TestParamInfo<BrushAndSize>& testInfo)
{
    // Indexed by the enumerator values, so these arrays must follow the enum's order, counting
    // from 0.
    static const char* const types[] = { "standard", "roller", "spray", "smudge", "texture" };
    static const char* const sizes[] = { "Small", "Medium", "Large" };
    return std::string (types[static_cast<int> (testInfo.param.type)]) + sizes[static_cast<int> (testInfo.param.size)];
}

INSTANTIATE_TEST_SUITE_P (Presets, EveryBrushAtEverySize, ::testing::ValuesIn (everyBrushAndSize()), brushAndSizeName);

//==============================================================================
struct DegenerateCase
{
    std::string name;
    BrushType type;
    int radius;
    double sigma;
};

void PrintTo (const DegenerateCase& row, std::ostream* os) { *os << row.name; }

class DegenerateKernel : public ::testing::TestWithParam<DegenerateCase>
{
};

// Calls the strategy directly with radius 0 or sigma 0, so at most the sample at 1000 may be
// returned, and its value must be finite.
TEST_P (DegenerateKernel, PaintsAtMostTheCentreSampleWithAFiniteValue)
{
    PaintRig rig;
    rig.oddSymmetry = false;
    rig.brush.setType (GetParam().type);
    // The degenerate radius and sigma go into a copy that is set on the brush and also passed to
    // apply.
    auto params = rig.brush.getParameters();
    params.radius = GetParam().radius;
    params.sigma = GetParam().sigma;
    rig.brush.setParameters (params);
    rig.fill ([] (int)
              { return 0.5; });

    auto& strategy = rig.brush.getStrategy();
    // The same order the fixtures use for a paint step: start the stroke, advance it, then apply.
    strategy.beginStroke();
    strategy.advanceStroke();
    const auto samples = strategy.apply (
        1000, 0.9, [&rig] (int k)
        { return rig.at (k); },
        params,
        N,
        std::nullopt);

    ASSERT_LE (samples.size(), 1u);
    for (const auto& s : samples)
    {
        EXPECT_EQ (s.index, 1000);
        EXPECT_TRUE (std::isfinite (s.value));
    }
}

INSTANTIATE_TEST_SUITE_P (
    RadiusOrSigmaZero,
    DegenerateKernel,
    ::testing::Values (
        DegenerateCase { "standardRadius0", BrushType::Standard, 0, 0.4 },
        DegenerateCase { "standardSigma0", BrushType::Standard, 10, 0.0 },
        DegenerateCase { "rollerRadius0", BrushType::Roller, 0, 0.4 },
        DegenerateCase { "rollerSigma0", BrushType::Roller, 10, 0.0 },
        DegenerateCase { "sprayRadius0", BrushType::Spray, 0, 0.4 },
        DegenerateCase { "spraySigma0", BrushType::Spray, 10, 0.0 },
        DegenerateCase { "smudgeRadius0", BrushType::Smudge, 0, 0.4 },
        DegenerateCase { "textureRadius0", BrushType::Texture, 0, 0.4 },
        DegenerateCase { "textureSigma0", BrushType::Texture, 10, 0.0 }),
    [] (const auto& testInfo)
    { return testInfo.param.name; });
} // namespace
