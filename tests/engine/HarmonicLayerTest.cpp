/*
 * Tests harmonic curves in three forms. The cached form reads tables from HarmonicBasis::get. The
 * direct trigonometric form is used when a layer has no valid basis. The polynomial form is chosen
 * through the "algorithm" property. Each test sets one harmonic in a coefficient vector and
 * compares the result with closed forms, a Chebyshev recurrence, or known values at exact grid
 * points.
 */
#include "engine/HarmonicLayer.h"
#include "ModelTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using dsp_core::HarmonicBasis;
using dsp_core::HarmonicLayer;
using test_support::makeStandardModel;
using test_support::standardTableSize;

namespace
{
constexpr int N = standardTableSize;

// Returns 41 coefficients, indices 0 to 40, with only index h set. A shorter vector makes evaluate
// return 0.
std::vector<double> onlyHarmonic (int h, double amount = 1.0)
{
    std::vector<double> c (41, 0.0);
    c[static_cast<size_t> (h)] = amount;
    return c;
}

// Round-trips the layer through its ValueTree with the algorithm property changed; that is how
// these tests reach the polynomial form.
HarmonicLayer polynomialLayer()
{
    HarmonicLayer layer;
    auto tree = layer.toValueTree();
    tree.setProperty ("algorithm", "polynomial", nullptr);
    layer.fromValueTree (tree);
    return layer;
}

/** Chebyshev polynomial T_h by its recurrence. */
double chebyshev (int h, double x)
{
    // T_0 = 1 and T_1 = x seed T_{k+1} = 2x T_k - T_{k-1}. For h = 1 the loop never runs and x is
    // returned. h = 0 is handled by the final check.
    double previous = 1.0, current = x;
    for (int k = 1; k < h; ++k)
    {
        const double next = 2.0 * x * current - previous;
        previous = current;
        current = next;
    }
    return h == 0 ? 1.0 : current;
}

/** Harmonics 1 to 7 as polynomials: x, then sin(h asin x) for odd h and cos(h acos x) for even h. */
double closedForm (int h, double x)
{
    const double x2 = x * x;
    switch (h)
    {
        case 1:
            return x;
        case 2:
            return 2.0 * x2 - 1.0;
        case 3:
            return 3.0 * x - 4.0 * x * x2;
        case 4:
            return 8.0 * x2 * x2 - 8.0 * x2 + 1.0;
        case 5:
            return x * (16.0 * x2 * x2 - 20.0 * x2 + 5.0);
        case 6:
            return 32.0 * x2 * x2 * x2 - 48.0 * x2 * x2 + 18.0 * x2 - 1.0;
        case 7:
            return -x * (64.0 * x2 * x2 * x2 - 112.0 * x2 * x2 + 56.0 * x2 - 7.0);
        default:
            return 0.0;
    }
}

TEST (HarmonicBasis, CachedTablesMatchTheClosedFormsOfTheLowHarmonicsAtEveryPoint)
{
    const auto basis = HarmonicBasis::get (N, -1.0, 1.0);
    ASSERT_EQ (basis->getSize(), N);

    for (int h = 1; h <= 7; ++h)
    {
        for (int j = 0; j < N; ++j)
        {
            // Table point j maps linearly from -1 at j = 0 to 1 at j = N - 1.
            const double x = j / static_cast<double> (N - 1) * 2.0 - 1.0;
            ASSERT_NEAR (basis->value (h, j), closedForm (h, x), 1e-12) << "h=" << h << " j=" << j;
        }
    }
    // Harmonic 0 reads as 0 at any table point.
    EXPECT_EQ (basis->value (0, 100), 0.0);
}

// A five-point grid puts table points at -1, -0.5, 0, 0.5 and 1, where every harmonic has a known
// value: odd h at 0.5 is sin(h pi / 6), even h is cos(h pi / 3) at 0.5 and cos(h pi / 2) at 0.
TEST (HarmonicBasis, CachedTablesHoldTheKnownValuesAtTheQuarterPoints)
{
    const auto basis = HarmonicBasis::get (5, -1.0, 1.0);
    ASSERT_EQ (basis->getSize(), 5);

    // Entry h mod 12 is sin(h pi / 6). For h = 3 that is sin(pi / 2) = 1.
    const double oddAtHalf[12] = { 0.0, 0.5, 0.0, 1.0, 0.0, 0.5, 0.0, -0.5, 0.0, -1.0, 0.0, -0.5 }; // by h mod 12

    for (int h = 1; h <= 40; ++h)
    {
        double expected[5]; // at x = -1, -0.5, 0, 0.5, 1
        if (h % 2 != 0)
        {
            // At x = 1, odd harmonics give sin(h pi / 2): 1 when h mod 4 is 1, and -1 when it is
            // 3. Odd symmetry then gives the values at negative x.
            const double atOne = h % 4 == 1 ? 1.0 : -1.0;
            const double atHalf = oddAtHalf[h % 12];
            expected[0] = -atOne;
            expected[1] = -atHalf;
            expected[2] = 0.0;
            expected[3] = atHalf;
            expected[4] = atOne;
        }
        else
        {
            // cos(h pi / 3) is 1 when h is a multiple of 6, and -0.5 for every other even h. At x
            // = 0, cos(h pi / 2) alternates between -1 and 1 as h steps by 2.
            const double atHalf = h % 6 == 0 ? 1.0 : -0.5;
            expected[0] = 1.0;
            expected[1] = atHalf;
            expected[2] = h % 4 == 0 ? 1.0 : -1.0;
            expected[3] = atHalf;
            expected[4] = 1.0;
        }

        for (int j = 0; j < 5; ++j)
            EXPECT_NEAR (basis->value (h, j), expected[j], 1e-12) << "h=" << h << " point " << j;
    }
}

TEST (HarmonicBasis, TrigFormIsChebyshevWithTheSignOfEveryFourthOddHarmonicFlipped)
{
    const auto basis = HarmonicBasis::get (N, -1.0, 1.0);
    const auto model = makeStandardModel();
    const auto poly = polynomialLayer();

    for (int h = 1; h <= 40; ++h)
    {
        // sin(3 asin x) = 3x - 4x^3 = -T_3(x), and this flip recurs every four harmonics. The
        // polynomial form equals T_h with no flip.
        const double sign = (h % 4 == 3) ? -1.0 : 1.0;
        const auto c = onlyHarmonic (h);

        for (int j = 0; j < N; j += 7)
        {
            const double x = model->indexToX (j);
            ASSERT_NEAR (poly.evaluate (x, c, N), chebyshev (h, x), 1e-9) << "h=" << h << " x=" << x;
            ASSERT_NEAR (basis->value (h, j), sign * chebyshev (h, x), 1e-9) << "h=" << h << " x=" << x;
        }
    }
}

TEST (HarmonicLayer, FirstHarmonicIsTheIdentityInEveryForm)
{
    const auto model = makeStandardModel();
    const auto& cached = model->getHarmonicLayer();
    const HarmonicLayer direct; // no basis: the trigonometric functions are evaluated
    const auto poly = polynomialLayer();
    const auto c = onlyHarmonic (1);

    ASSERT_TRUE (cached.isBasisValid());
    ASSERT_FALSE (direct.isBasisValid());

    for (int j = 0; j < N; j += 11)
    {
        const double x = model->indexToX (j);
        // The cached form returns x exactly for harmonic 1, while the computed forms may differ
        // from x by rounding.
        EXPECT_EQ (cached.evaluate (x, c, N), x);
        EXPECT_NEAR (direct.evaluate (x, c, N), x, 1e-15);
        EXPECT_NEAR (poly.evaluate (x, c, N), x, 1e-15);
    }
    // The direct form limits x to 1 before applying the trigonometric functions, so 2 gives 1. The
    // polynomial keeps extending past 1.
    EXPECT_EQ (direct.evaluate (2.0, c, N), 1.0); // the direct form limits x
    EXPECT_EQ (poly.evaluate (2.0, c, N), 2.0); // polynomials are not limited
}

TEST (HarmonicLayer, ThirdHarmonicSignDiffersBetweenAlgorithms)
{
    const HarmonicLayer direct;
    const auto poly = polynomialLayer();
    const auto c = onlyHarmonic (3);

    for (const double x : { -0.9, -0.4, 0.1, 0.7 })
    {
        EXPECT_NEAR (direct.evaluate (x, c, N), 3 * x - 4 * x * x * x, 1e-12);
        EXPECT_NEAR (poly.evaluate (x, c, N), 4 * x * x * x - 3 * x, 1e-12);
    }
}

TEST (HarmonicLayer, CachedFormReadsTheNearestTablePoint)
{
    const auto model = makeStandardModel();
    const auto& layer = model->getHarmonicLayer();
    const auto c = onlyHarmonic (2);
    const auto basis = HarmonicBasis::get (N, -1.0, 1.0);

    // Inputs past either end read the end point. A value just above the midpoint of points 5000
    // and 5001 rounds to 5001.
    EXPECT_EQ (layer.evaluate (0.99999, c, N), basis->value (2, N - 1));
    EXPECT_EQ (layer.evaluate (2.0, c, N), basis->value (2, N - 1));
    EXPECT_EQ (layer.evaluate (-7.0, c, N), basis->value (2, 0));
    const double between = 0.5 * (model->indexToX (5000) + model->indexToX (5001)) + 1e-9;
    EXPECT_EQ (layer.evaluate (between, c, N), basis->value (2, 5001));

    // Another table size falls back to the direct form.
    EXPECT_NEAR (layer.evaluate (0.3, c, 1024), std::cos (2 * std::acos (0.3)), 1e-15);
}

TEST (HarmonicLayer, TooFewCoefficientsGiveZero)
{
    const auto model = makeStandardModel();
    const std::vector<double> forty (40, 1.0);
    // Forty coefficients, one short of indices 0 to 40, give 0 in both the cached and the
    // polynomial forms.
    EXPECT_EQ (model->getHarmonicLayer().evaluate (0.5, forty, N), 0.0);
    EXPECT_EQ (polynomialLayer().evaluate (0.5, forty, N), 0.0);
}

TEST (HarmonicLayer, AlgorithmNameIsMatchedExactly)
{
    HarmonicLayer layer;
    // Only the exact lower-case name selects Polynomial. Other spellings and an empty name fall
    // back to Trig.
    for (const auto* name : { "Polynomial", "POLYNOMIAL", "poly", "" })
    {
        auto tree = layer.toValueTree();
        tree.setProperty ("algorithm", name, nullptr);
        layer.fromValueTree (tree);
        EXPECT_EQ (layer.getAlgorithm(), HarmonicLayer::Algorithm::Trig) << name;
    }
    EXPECT_EQ (polynomialLayer().getAlgorithm(), HarmonicLayer::Algorithm::Polynomial);
    EXPECT_EQ (polynomialLayer().toValueTree().getProperty ("algorithm").toString(), "polynomial");
}
} // namespace
