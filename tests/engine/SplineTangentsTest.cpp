/*
 * Tests the tangent algorithms of SplineFitter. A table of cases gives anchors, an algorithm
 * number and the tangents expected for each anchor. Further tests check that fewer than two
 * anchors are left as they were and that the custom-tangent flag is kept. Seeded random sets check
 * that Fritsch-Carlson never overshoots monotone data and gives mirrored anchors of an odd set the
 * same tangent. A last test checks that Pchip keeps segments near their end values. Each test
 * fills the tangents with a compute function, then samples the result through evaluateSpline or
 * evaluateHermiteSegment.
 */
#include "engine/SplineFitter.h"

#include <gtest/gtest.h>

#include <random>

using dsp_core::SplineAnchor;
using dsp_core::SplineFitter;

namespace
{
using Anchors = std::vector<SplineAnchor>;
using TangentFunction = void (*) (Anchors&, const SplineFitter::FitConfig&);

Anchors points (std::initializer_list<std::pair<double, double>> xy)
{
    Anchors a;
    for (const auto& [x, y] : xy)
        a.push_back ({ x, y, false, 99.0 });
    return a;
}

std::vector<double> tangentsOf (const Anchors& a)
{
    std::vector<double> t;
    for (const auto& anchor : a)
        t.push_back (anchor.tangent);
    return t;
}

struct TangentCase
{
    const char* name;
    int algorithm;
    Anchors anchors;
    std::vector<double> expected;
};

// Lets gtest print a case by its name, not by its bytes.
void PrintTo (const TangentCase& c, std::ostream* os) { *os << c.name; }

class TangentAlgorithms : public ::testing::TestWithParam<TangentCase>
{
};

TEST_P (TangentAlgorithms, GiveTheExpectedTangents)
{
    auto anchors = GetParam().anchors;
    SplineFitter::FitConfig config;
    // The algorithm is a plain int, so a number outside the named ones can be tested; the case
    // with 17 expects the Pchip result.
    config.tangentAlgorithm = GetParam().algorithm;
    SplineFitter::computeTangents (anchors, config);

    const auto t = tangentsOf (anchors);
    ASSERT_EQ (t.size(), GetParam().expected.size());
    for (size_t k = 0; k < t.size(); ++k)
        EXPECT_NEAR (t[k], GetParam().expected[k], 1e-12) << "anchor " << k;
}

INSTANTIATE_TEST_SUITE_P (
    Examples,
    TangentAlgorithms,
    ::testing::Values (
        TangentCase { "FritschCarlsonLine", SplineFitter::FritschCarlson, points ({ { -1, -1 }, { 1, 1 } }), { 1, 1 } },
        TangentCase { "FiniteDifferenceLine", SplineFitter::FiniteDifference, points ({ { -1, -1 }, { 1, 1 } }), { 1, 1 } },
        TangentCase { "PchipLongSegmentIsFlattened", SplineFitter::Pchip, points ({ { -1, -1 }, { 1, 1 } }), { 0.15, 0.15 } },
        TangentCase { "AkimaTwoAnchorsTakeTheSecant", SplineFitter::Akima, points ({ { -1, -1 }, { 1, 1 } }), { 1, 1 } },
        TangentCase { "FritschCarlsonLimiter", SplineFitter::FritschCarlson, points ({ { -1, -1 }, { 0, 0.9 }, { 1, 1 } }), { 1.9, 0.3, 0.1 } },
        TangentCase { "SteepSecantIsClamped", SplineFitter::FritschCarlson, points ({ { 0, 0 }, { 0.05, 1 } }), { 8, 8 } },
        TangentCase { "SteepFallingSecantIsClamped", SplineFitter::FiniteDifference, points ({ { 0, 1 }, { 0.05, 0 } }), { -8, -8 } },
        TangentCase { "SameXGivesZeroSecant", SplineFitter::FritschCarlson, points ({ { 0.2, 0 }, { 0.2, 1 } }), { 0, 0 } },
        TangentCase { "PchipClampsAndKeepsShortSegment", SplineFitter::Pchip, points ({ { -1, 0 }, { -0.9, 1 }, { 1, 1 } }), { 8, 0, 0 } },
        TangentCase { "FiniteDifferenceInterior", SplineFitter::FiniteDifference, points ({ { -1, 0 }, { 0, 1 }, { 1, 0 } }), { 1, 0, -1 } },
        TangentCase { "AkimaOnALineIsTheSlope", SplineFitter::Akima, points ({ { -1, -0.5 }, { -0.2, -0.1 }, { 0.4, 0.2 }, { 1, 0.5 } }), { 0.5, 0.5, 0.5, 0.5 } },
        TangentCase { "UnknownAlgorithmIsPchip", 17, points ({ { -1, -1 }, { 1, 1 } }), { 0.15, 0.15 } },
        // Sets that are not odd: the limiter runs left to right, and the values are those it always gave.
        TangentCase { "FritschCarlsonUnevenSetKeepsTheLimitersOrder", SplineFitter::FritschCarlson, points ({ { -1, -0.2 }, { -0.8, -0.95 }, { -0.5, -0.3 }, { -0.2, -0.9 }, { -0.05, -0.04 }, { 0, 0 }, { 0.05, 0.04 }, { 0.2, 0.9 }, { 0.5, 0.3 }, { 0.8, 0.95 }, { 1, 0.25 } }), { -3.7500000000000009, 0, 0, 0, 2.3110202314408088, 0.53068675556845069, 2.3405921403491532, 0, 0, 0, -3.5000000000000004 } },
        TangentCase { "FritschCarlsonSteepMonotoneSet", SplineFitter::FritschCarlson, points ({ { -1, -1 }, { -0.9, 0.5 }, { -0.1, 0.6 }, { 0.3, 0.62 }, { 1, 1 } }), { 8, 0.37498554515467097, 0.0018021932230728717, 0.14998917327456257, 0.54285714285714293 } },
        // The same set made odd: the limiter leaves the twins around the centre 0.0296 apart, and both take the flatter.
        TangentCase { "FritschCarlsonOddSetGivesTwinsTheFlatterTangent", SplineFitter::FritschCarlson, points ({ { -1, -0.2 }, { -0.8, -0.95 }, { -0.5, -0.3 }, { -0.2, -0.9 }, { -0.05, -0.04 }, { 0, 0 }, { 0.05, 0.04 }, { 0.2, 0.9 }, { 0.5, 0.3 }, { 0.8, 0.95 }, { 1, 0.2 } }), { -3.7500000000000009, 0, 0, 0, 2.3110202314408088, 0.53068675556845069, 2.3110202314408088, 0, 0, 0, -3.7500000000000009 } }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST (SplineTangents, FewerThanTwoAnchorsAreLeftUnchanged)
{
    // The four compute functions have the same signature, so one loop runs each with a default
    // FitConfig.
    for (const auto fn : { &SplineFitter::computeTangentsPchip, &SplineFitter::computeTangentsFritschCarlson, &SplineFitter::computeTangentsAkima, &SplineFitter::computeTangentsFiniteDifference })
    {
        Anchors none;
        fn (none, {});
        EXPECT_TRUE (none.empty());

        auto one = points ({ { 0.3, 0.4 } });
        fn (one, {});
        // The tangent is still the 99 that points set, so a single anchor was not written.
        EXPECT_EQ (one[0].tangent, 99.0);
    }
}

TEST (SplineTangents, TangentsNeverTouchTheCustomFlag)
{
    Anchors a { { -1, -1, true, 0 }, { 0, 0, false, 0 }, { 1, 1, true, 0 } };
    SplineFitter::computeTangentsFritschCarlson (a, {});
    EXPECT_TRUE (a[0].hasCustomTangent);
    EXPECT_FALSE (a[1].hasCustomTangent);
    EXPECT_TRUE (a[2].hasCustomTangent);
}

TEST (SplineTangents, FritschCarlsonNeverOvershootsMonotoneData)
{
    std::mt19937 random (7);
    std::uniform_real_distribution<double> step (0.0, 1.0);

    for (int trial = 0; trial < 200; ++trial)
    {
        // Sizes run from 3 to 22 anchors over the trials.
        const int n = 3 + trial % 20;
        Anchors a;
        double y = -1.0;
        for (int k = 0; k < n; ++k)
        {
            // In every third trial the even anchors add no step, giving flat runs; y never falls,
            // so the set is monotone non-decreasing.
            y += (trial % 3 == 0 && k % 2 == 0) ? 0.0 : step (random) * 0.3; // flat runs too
            // Anchors are spaced evenly from x = -1 to x = 1.
            a.push_back ({ -1.0 + 2.0 * k / (n - 1), y, false, 0.0 });
        }
        SplineFitter::computeTangentsFritschCarlson (a, {});

        double previous = a.front().y;
        for (int s = 0; s <= 4000; ++s)
        {
            const double x = -1.0 + 2.0 * s / 4000.0;
            const double v = SplineFitter::evaluateSpline (a, x);
            const int k = std::max (0, SplineFitter::findSegment (a, x));
            const auto lo = a[static_cast<size_t> (std::min (k, n - 1))].y;
            const auto hi = a[static_cast<size_t> (std::min (k + 1, n - 1))].y;
            // Each sample must lie between its segment's end values and must not fall below the
            // previous sample, both within 1e-12.
            ASSERT_GE (v, lo - 1e-12) << "trial " << trial << " x " << x;
            ASSERT_LE (v, hi + 1e-12) << "trial " << trial << " x " << x;
            ASSERT_GE (v, previous - 1e-12) << "trial " << trial << " x " << x;
            previous = v;
        }
    }
}

// Odd sets, with and without an anchor at the centre, monotone or not: twins share one tangent, so
// the spline is odd within rounding, and a monotone set still never overshoots.
TEST (SplineTangents, FritschCarlsonGivesTwinsOfAnOddSetOneTangent)
{
    std::mt19937 random (11);
    std::uniform_real_distribution<double> unit (0.0, 1.0);

    for (int trial = 0; trial < 300; ++trial)
    {
        const bool monotone = trial % 2 == 0;
        const bool centreAnchor = trial % 3 != 0;
        // Each half has from 1 to 8 anchors.
        const int half = 1 + trial % 8;

        // The right half: x rising to 1, y rising (monotone) or anywhere in [-1, 1].
        std::vector<std::pair<double, double>> right;
        double x = 0.0, y = 0.0;
        for (int k = 0; k < half; ++k)
        {
            // The last anchor is put at exactly 1; each one before it moves 5% to 65% of the way
            // from the current x to 1, so x keeps rising and stays below 1.
            x = k + 1 == half ? 1.0 : x + (1.0 - x) * (0.05 + 0.6 * unit (random));
            y = monotone ? y + 0.3 * unit (random) : 2.0 * unit (random) - 1.0;
            right.emplace_back (x, y);
        }

        Anchors a;
        // The left half is the right half negated and in reverse order, so x rises from -1 and
        // anchor k mirrors anchor n - 1 - k.
        for (auto it = right.rbegin(); it != right.rend(); ++it)
            a.push_back ({ -it->first, -it->second, false, 0.0 });
        if (centreAnchor)
            a.push_back ({ 0.0, 0.0, false, 0.0 });
        for (const auto& [rx, ry] : right)
            a.push_back ({ rx, ry, false, 0.0 });

        SplineFitter::computeTangentsFritschCarlson (a, {});

        const size_t n = a.size();
        for (size_t k = 0; k < n; ++k)
            ASSERT_EQ (a[k].tangent, a[n - 1 - k].tangent) << "trial " << trial << " anchor " << k;

        for (int s = 0; s <= 2000; ++s)
        {
            const double at = 2.0 * s / 2000.0 - 1.0;
            // Checks f(-x) = -f(x) at 2001 points across [-1, 1].
            ASSERT_NEAR (SplineFitter::evaluateSpline (a, -at), -SplineFitter::evaluateSpline (a, at), 1e-12) << "trial " << trial << " x " << at;
        }

        // Random y values need not rise, so only monotone trials check that the curve never falls.
        if (! monotone)
            continue;

        double previous = a.front().y;
        for (int s = 0; s <= 4000; ++s)
        {
            const double v = SplineFitter::evaluateSpline (a, -1.0 + 2.0 * s / 4000.0);
            ASSERT_GE (v, previous - 1e-12) << "trial " << trial;
            previous = v;
        }
    }
}

TEST (SplineTangents, PchipDampingKeepsSegmentsNearTheirRange)
{
    // Steep rise into a plateau: undamped tangents would overshoot the plateau.
    auto a = points ({ { -1, 0 }, { -0.95, 0.9 }, { -0.9, 1 }, { -0.6, 1.02 }, { 1, 1.02 } });
    SplineFitter::computeTangentsPchip (a, {});

    // For each segment, checks four interior points, at 1/5 to 4/5 of its width, against the
    // segment's own end values with 0.001 of slack.
    for (size_t k = 0; k + 1 < a.size(); ++k)
    {
        const double lo = std::min (a[k].y, a[k + 1].y), hi = std::max (a[k].y, a[k + 1].y);
        for (int s = 1; s <= 4; ++s)
        {
            const double v = SplineFitter::evaluateHermiteSegment (a[k], a[k + 1], a[k].x + s / 5.0 * (a[k + 1].x - a[k].x));
            EXPECT_GE (v, lo - 0.001);
            EXPECT_LE (v, hi + 0.001);
        }
    }
}
} // namespace
