/*
 * Checks SplineFitter::fitCurve, which fits spline anchors to the curve a LayeredTransferFunction
 * displays and reports success, an anchor count, max and mean error, and a message. The helpers
 * build models whose base table holds a chosen function, with base weight 1 and no identity
 * harmonic. They also list the sample xs (each table point plus each midpoint) and reproduce the
 * displayed curve, which applies the stored normalisation scalar only in Harmonic mode with
 * normalisation enabled. The tests use these helpers to check anchor counts, reported errors
 * against an independent recomputation, mirrored pairing on odd curves, the anchor budget, which
 * extrema get anchors, the curve shown in each mode, and tables that are too small or lie outside
 * the range.
 */
#include "engine/LayeredTransferFunction.h"
#include "engine/SplineFitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <random>

using dsp_core::LayeredTransferFunction;
using dsp_core::SplineAnchor;
using dsp_core::SplineFitter;
using RenderMode = LayeredTransferFunction::RenderMode;

namespace
{
// Matches the standard model: 16384 points over -1 to 1, with a step of 2 / 16383.
constexpr int tableSize = 16384;
constexpr double pi = 3.14159265358979323846;

using Curve = std::function<double (double)>;

/** A model whose base table holds f, with base weight 1 and no harmonics. */
std::unique_ptr<LayeredTransferFunction> makeModel (const Curve& f, RenderMode mode)
{
    auto model = std::make_unique<LayeredTransferFunction> (tableSize, -1.0, 1.0);
    for (int i = 0; i < tableSize; ++i)
        model->setBaseLayerValue (i, f (model->indexToX (i)));
    // Coefficient 0 weights the base table. Coefficient 1 is the identity harmonic a new model
    // starts with, and zeroing it leaves only f.
    model->setCoefficient (0, 1.0);
    model->setCoefficient (1, 0.0);
    model->setRenderMode (mode);
    return model;
}

/** The x of every fit sample: table points and the midpoints between them. */
std::vector<double> sampleXs (const LayeredTransferFunction& model)
{
    // For 16384 points this gives 16384 + 16383 = 32767 samples. The midpoints are where reading
    // the nearest table point is off by half a step.
    std::vector<double> xs;
    for (int i = 0; i < model.getTableSize(); ++i)
    {
        xs.push_back (model.indexToX (i));
        // The last point has no right neighbour, so it adds no midpoint.
        if (i + 1 < model.getTableSize())
            xs.push_back ((model.indexToX (i) + model.indexToX (i + 1)) / 2.0);
    }
    return xs;
}

double displayed (const LayeredTransferFunction& model, double x)
{
    // Mirrors how the editor picks its scale: the stored scalar only for Harmonic mode with
    // normalisation on, and 1 otherwise. The display cases below rely on exactly this split.
    const bool scaled = model.getRenderMode() == RenderMode::Harmonic && model.isNormalizationEnabled();
    return model.evaluateForMode (x, scaled ? model.getNormalizationScalar() : 1.0);
}

void expectStrictlyIncreasingX (const std::vector<SplineAnchor>& anchors)
{
    for (size_t k = 1; k < anchors.size(); ++k)
        EXPECT_GT (anchors[k].x, anchors[k - 1].x) << "anchors " << k - 1 << " and " << k;
}

bool hasAnchorNear (const std::vector<SplineAnchor>& anchors, double x, double tolerance)
{
    return std::any_of (anchors.begin(), anchors.end(), [&] (const SplineAnchor& a)
                        { return std::abs (a.x - x) <= tolerance; });
}

double finalThreshold (double yRange, size_t anchorCount)
{
    // One percent of the y range, growing linearly to nine percent as the anchor count reaches 128
    // and staying there beyond that. For example, a range of 1.928 with 64 anchors gives 0.01 ×
    // 1.928 × 5 ≈ 0.096.
    return 0.01 * yRange * (1.0 + 8.0 * std::min (static_cast<double> (anchorCount) / 128.0, 1.0));
}

//==============================================================================
TEST (SplineFitterCurveFit, IdentityFitsWithTwoAnchorsAndReportsItsTrueError)
{
    // The harmonic layer between table points reads the nearest point, half a step (1/16383) off.
    LayeredTransferFunction fresh (tableSize, -1.0, 1.0);
    // The base table y = x is exact at grid points, unlike the fresh model's harmonic identity,
    // which is off at midpoints.
    const auto baked = makeModel ([] (double x)
                                  { return x; },
                                  RenderMode::Harmonic);

    const struct
    {
        const char* name;
        const LayeredTransferFunction& model;
        double minError, maxError;
        const char* message;
    } cases[] = {
        { "new model, harmonic y = x", fresh, 6.0e-5, 6.2e-5, "Fitted 2 anchors, max error: 0.0001" },
        { "base table y = x", *baked, 0.0, 1e-12, "Fitted 2 anchors, max error: 0.0000" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // An empty FitConfig uses the defaults, including the anchor budget of 128.
        const auto result = SplineFitter::fitCurve (c.model, {});

        ASSERT_TRUE (result.success);
        ASSERT_EQ (result.anchors.size(), 2u);
        EXPECT_EQ (result.anchorCount, 2);
        // Two anchors at the ends of the range are enough for a straight line.
        EXPECT_DOUBLE_EQ (result.anchors.front().x, -1.0);
        EXPECT_DOUBLE_EQ (result.anchors.back().x, 1.0);
        // The fresh model's error is half a step, 1 / 16383 ≈ 6.10e-5, found at the midpoints. The
        // message rounds it to four places, 0.0001.
        EXPECT_GE (result.maxError, c.minError);
        EXPECT_LE (result.maxError, c.maxError);
        EXPECT_LE (result.meanError, result.maxError);
        EXPECT_EQ (result.message, juce::String (c.message));
    }
}

TEST (SplineFitterCurveFit, ConstantCurveStopsAtTwoAnchors)
{
    // A zero threshold must not chase the 1e-16 rounding of the Hermite basis.
    for (const double level : { 0.3, -0.7, 0.123456789, 1.0 / 3.0 })
    {
        SCOPED_TRACE (level);
        // A constant base table in Base mode displays a flat line, so two end anchors fit it to
        // rounding.
        const auto model = makeModel ([level] (double)
                                      { return level; },
                                      RenderMode::Base);
        const auto result = SplineFitter::fitCurve (*model, {});

        ASSERT_TRUE (result.success);
        EXPECT_EQ (result.anchorCount, 2);
        EXPECT_LT (result.maxError, 1e-12);
    }
}

TEST (SplineFitterCurveFit, OddCurveIsFittedInMirroredPairsWithinTolerance)
{
    // tanh(2x) is odd, so the anchors should come in ±x pairs.
    const auto model = makeModel ([] (double x)
                                  { return std::tanh (2.0 * x); },
                                  RenderMode::Harmonic);
    const auto result = SplineFitter::fitCurve (*model, {});

    ASSERT_TRUE (result.success);
    ASSERT_GT (result.anchors.size(), 2u);
    expectStrictlyIncreasingX (result.anchors);

    // Every anchor needs a partner at -x whose y is negated to within 1e-12.
    for (const auto& a : result.anchors)
    {
        const auto mirror = std::find_if (result.anchors.begin(), result.anchors.end(), [&] (const SplineAnchor& b)
                                          { return std::abs (b.x + a.x) < 1e-12; });
        ASSERT_NE (mirror, result.anchors.end()) << "no mirror for x = " << a.x;
        EXPECT_NEAR (mirror->y, -a.y, 1e-12);
    }

    // y spans 2 tanh(2) ≈ 1.93, and the allowed error grows with the number of anchors.
    EXPECT_LE (result.maxError, finalThreshold (2.0 * std::tanh (2.0), result.anchors.size()));
}

TEST (SplineFitterCurveFit, NoisyOddCurveNeverExceedsTheAnchorBudget)
{
    // A random walk on the lower half, negated onto the upper half: odd, so the fit inserts
    // mirrored pairs, and too rough to fit, so it runs to the last step of its budget.
    std::mt19937 rng (1);
    std::uniform_real_distribution<double> step (-0.02, 0.02);
    std::vector<double> lower (tableSize / 2);
    // peak records the largest magnitude of the walk, so dividing by it keeps every value within
    // ±1.
    double walk = 0.0, peak = 0.0;
    for (auto& v : lower)
    {
        v = walk += step (rng);
        peak = std::max (peak, std::abs (v));
    }

    const auto model = makeModel ([] (double)
                                  { return 0.0; },
                                  RenderMode::Base);
    // Index i and index tableSize - 1 - i sit at mirrored x, so storing the negated value makes
    // the table exactly odd.
    for (int i = 0; i < tableSize / 2; ++i)
    {
        model->setBaseLayerValue (i, lower[static_cast<size_t> (i)] / peak);
        model->setBaseLayerValue (tableSize - 1 - i, -lower[static_cast<size_t> (i)] / peak);
    }

    // 33 is odd: starting from two end anchors, pairs alone give even counts, so reaching it
    // exactly needs one single anchor somewhere.
    for (const int maxAnchors : { 128, 64, 33, 16 })
    {
        SplineFitter::FitConfig config;
        config.maxAnchors = maxAnchors;
        const auto result = SplineFitter::fitCurve (*model, config);

        ASSERT_TRUE (result.success);
        EXPECT_EQ (result.anchors.size(), static_cast<size_t> (maxAnchors)) << "budget " << maxAnchors;
        expectStrictlyIncreasingX (result.anchors);
    }
}

TEST (SplineFitterCurveFit, CurveWithOffsetCentreIsNotFittedInPairs)
{
    // tanh shifted up by 0.5 is no longer odd, so at least one anchor should lack a mirror at -x.
    const auto model = makeModel ([] (double x)
                                  { return 0.5 + 0.4 * std::tanh (5.0 * x); },
                                  RenderMode::Base);
    const auto result = SplineFitter::fitCurve (*model, {});

    ASSERT_TRUE (result.success);
    ASSERT_GT (result.anchors.size(), 2u);

    const auto unpaired = std::count_if (result.anchors.begin(), result.anchors.end(), [&] (const SplineAnchor& a)
                                         { return ! hasAnchorNear (result.anchors, -a.x, 1e-12); });
    EXPECT_GT (unpaired, 0);
}

TEST (SplineFitterCurveFit, CentreSampleOfAnOddCurveGetsOneAnchor)
{
    // y = x through the first harmonic plus a narrow bump in the base table: between table points
    // the harmonic reads the point to the right, so the centre sample, its own mirror, is the worst.
    const auto model = makeModel ([] (double x)
                                  { return 0.09 * std::exp (-std::pow (x / 0.05, 2.0)); },
                                  RenderMode::Harmonic);
    // Harmonic 1 adds y = x on top of the bump held in the base table.
    model->setCoefficient (1, 1.0);

    SplineFitter::FitConfig config;
    // With feature detection off, anchors come only from error-driven insertion, which is where
    // the centre case arises.
    config.featureDetection = false;
    const auto result = SplineFitter::fitCurve (*model, config);

    ASSERT_TRUE (result.success);
    expectStrictlyIncreasingX (result.anchors);
    // The centre x = 0 is its own mirror, so it must be inserted once, not as a pair of identical
    // anchors.
    EXPECT_EQ (std::count_if (result.anchors.begin(), result.anchors.end(), [] (const SplineAnchor& a)
                              { return std::abs (a.x) < 1e-9; }),
               1);
}

TEST (SplineFitterCurveFit, ExtremaBeyondTheFeatureBudgetKeepOnlyTheMostSignificant)
{
    // Left end: a flat stretch with 1e-4 ripples (insignificant extrema); then a wave with
    // 95 extrema whose amplitude falls from 1 to 0.6. The budget of 128 allows 87 extrema.
    const auto curve = [] (double x)
    {
        if (x < -0.8)
            return 1e-4 * std::sin (100.0 * pi * x);
        // The amplitude falls linearly from 1 at x = -0.8 to 0.6 at x = 1.
        const double amplitude = 1.0 - 0.4 * (x + 0.8) / 1.8;
        // 95 half-waves over the stretch of width 1.8 produce the wave extrema.
        return amplitude * std::sin (95.0 * pi * (x + 0.8) / 1.8);
    };
    const auto model = makeModel (curve, RenderMode::Base);

    std::vector<std::pair<double, double>> waveExtrema, rippleExtrema; // (significance, x)
    for (int i = 1; i + 1 < tableSize; ++i)
    {
        const double prev = model->getBaseLayerValue (i - 1), here = model->getBaseLayerValue (i), next = model->getBaseLayerValue (i + 1);
        // A sign change between consecutive differences marks a local extremum at i, and its
        // significance is |y|.
        if ((here - prev) * (next - here) < 0.0)
            (model->indexToX (i) < -0.8 ? rippleExtrema : waveExtrema).emplace_back (std::abs (here), model->indexToX (i));
    }
    // Guards the setup: there must be more wave extrema than the budget allows, and enough ripples
    // for the negative check to mean something.
    ASSERT_GT (waveExtrema.size(), 87u);
    ASSERT_GT (rippleExtrema.size(), 10u);

    const auto result = SplineFitter::fitCurve (*model, {});
    ASSERT_TRUE (result.success);
    EXPECT_LE (result.anchors.size(), 128u);

    // A reverse sort puts the largest |y| first, so the first 87 entries are the most significant
    // extrema.
    std::sort (waveExtrema.rbegin(), waveExtrema.rend());
    for (size_t k = 0; k < 87; ++k)
        EXPECT_TRUE (hasAnchorNear (result.anchors, waveExtrema[k].second, 2.5 / tableSize)) << "extremum at " << waveExtrema[k].second;

    // Ripples of 1e-4 are the least significant extrema and must get no anchor at all.
    for (const auto& ripple : rippleExtrema)
        EXPECT_FALSE (hasAnchorNear (result.anchors, ripple.second, 2.5 / tableSize)) << "ripple at " << ripple.second;
}

//==============================================================================
struct DisplayedCurveCase
{
    const char* name;
    RenderMode mode;
    bool normalisationOn;
    // The slope of the line the editor shows, which the fit must reproduce.
    double expectedSlope;

    // Names each case in gtest output.
    friend void PrintTo (const DisplayedCurveCase& c, std::ostream* os) { *os << c.name; }
};

class SplineFitterDisplayedCurve : public ::testing::TestWithParam<DisplayedCurveCase>
{
};

TEST_P (SplineFitterDisplayedCurve, FitMatchesWhatTheEditorShows)
{
    const auto& c = GetParam();

    // Base table 0.5 x; a stroke stored the scalar 2 (1 / peak) before the switch.
    const auto model = makeModel ([] (double x)
                                  { return 0.5 * x; },
                                  RenderMode::Base);
    // The base table 0.5x peaks at 0.5, so the stored scalar becomes 2.
    model->updateNormalization();
    // The write inside the frozen span stores the value index 0 already holds, 0.5 × -1, and the
    // assertion after unfreezing shows the scalar is still 2.
    model->setNormalizationFrozen (true);
    model->setBaseLayerValue (0, -0.5);
    model->setNormalizationFrozen (false);
    ASSERT_DOUBLE_EQ (model->getNormalizationScalar(), 2.0);

    // Only Harmonic mode with normalisation on applies the stored 2, which doubles 0.5x to the
    // expected slope of 1.
    model->setNormalizationEnabled (c.normalisationOn);
    model->setRenderMode (c.mode);
    if (c.mode == RenderMode::Spline)
    {
        // The spline anchors describe 0.5x while the base table is overwritten with tanh(2x), so a
        // fit of the wrong layer would miss the expected line.
        std::vector<SplineAnchor> anchors { { -1.0, -0.5, false, 0.5 }, { 1.0, 0.5, false, 0.5 } };
        model->getSplineLayer().setAnchors (anchors);
        for (int i = 0; i < tableSize; ++i)
            model->setBaseLayerValue (i, std::tanh (2.0 * model->indexToX (i)));
    }

    const auto result = SplineFitter::fitCurve (*model, {});
    ASSERT_TRUE (result.success);

    for (double x = -1.0; x <= 1.0; x += 0.01)
    {
        // First confirms that the helper agrees with the expected display, then that the fit
        // follows it to within 1e-3.
        ASSERT_NEAR (displayed (*model, x), c.expectedSlope * x, 1e-9);
        ASSERT_NEAR (SplineFitter::evaluateSpline (result.anchors, x), c.expectedSlope * x, 1e-3) << "x = " << x;
    }
}

INSTANTIATE_TEST_SUITE_P (
    Modes,
    SplineFitterDisplayedCurve,
    ::testing::Values (DisplayedCurveCase { "BaseModeNormalisationOffAfterStroke", RenderMode::Base, false, 0.5 },
                       DisplayedCurveCase { "BaseModeNormalisationOn", RenderMode::Base, true, 0.5 },
                       DisplayedCurveCase { "HarmonicModeNormalisationOff", RenderMode::Harmonic, false, 0.5 },
                       DisplayedCurveCase { "HarmonicModeNormalisationOn", RenderMode::Harmonic, true, 1.0 },
                       DisplayedCurveCase { "SplineModeShowsTheSplineLayer", RenderMode::Spline, true, 0.5 }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

//==============================================================================
TEST (SplineFitterCurveFit, ReportsTheRealErrorAgainstTheCurve)
{
    // Four anchors cannot follow three half-periods of a sine, so the error must stay large.
    SplineFitter::FitConfig smallBudget;
    smallBudget.maxAnchors = 4;

    const struct
    {
        const char* name;
        Curve curve;
        SplineFitter::FitConfig config;
        double minMaxError;
    } cases[] = {
        { "budget too small for the curve", [] (double x)
          { return 0.9 * std::sin (3.0 * pi * x); },
          smallBudget,
          0.1 },
        { "curve beyond the clamp range", [] (double x)
          { return 2.0 * x; },
          {},
          0.9 },
        { "falling line smoothed before fitting", [] (double x)
          { return -x; },
          {},
          0.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto model = makeModel (c.curve, RenderMode::Base);
        // With normalisation off, Base mode displays the raw table, so 2x reaches ±2 at the ends.
        model->setNormalizationEnabled (false);

        const auto result = SplineFitter::fitCurve (*model, c.config);
        ASSERT_TRUE (result.success);

        // Recomputes the error independently over the sample xs. The reported max and mean must
        // agree to 1e-9, which would fail if the error were measured against a clamped or smoothed
        // form of the curve.
        double maxError = 0.0, sum = 0.0;
        const auto xs = sampleXs (*model);
        for (const double x : xs)
        {
            const double error = std::abs (displayed (*model, x) - SplineFitter::evaluateSpline (result.anchors, x));
            maxError = std::max (maxError, error);
            sum += error;
        }

        EXPECT_NEAR (result.maxError, maxError, 1e-9);
        EXPECT_NEAR (result.meanError, sum / static_cast<double> (xs.size()), 1e-9);
        // Each case sets a floor: 0.1 for the small budget and 0.9 for 2x, whose display reaches
        // 2.
        EXPECT_GE (result.maxError, c.minMaxError);
        // The message gives the anchor count and the max error rounded to four decimals.
        EXPECT_EQ (result.message, "Fitted " + juce::String (result.anchorCount) + " anchors, max error: " + juce::String (result.maxError, 4));
    }
}

TEST (SplineFitterCurveFit, FallingCurveIsOnlyPartlyFlattened)
{
    const auto model = makeModel ([] (double x)
                                  { return -x; },
                                  RenderMode::Base);
    const auto result = SplineFitter::fitCurve (*model, {});

    ASSERT_TRUE (result.success);
    // -x falls from 1 to -1, and the end anchors must stay within 0.01 of those values, so
    // whatever flattening a falling curve receives leaves its ends in place.
    EXPECT_GT (result.anchors.front().y, 0.99);
    EXPECT_LT (result.anchors.back().y, -0.99);
}

TEST (SplineFitterCurveFit, TablesTooSmallFailWithTheirMessage)
{
    const struct
    {
        int size;
        const char* message;
    } cases[] = { { 0, "No samples to fit" }, { 1, "Need at least 2 samples" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.size);
        // A table of 0 or 1 samples cannot define a curve, so the fit fails with an empty result
        // and a message naming the cause.
        LayeredTransferFunction model (c.size, -1.0, 1.0);
        const auto result = SplineFitter::fitCurve (model, {});

        EXPECT_FALSE (result.success);
        EXPECT_TRUE (result.anchors.empty());
        EXPECT_EQ (result.anchorCount, 0);
        EXPECT_EQ (result.message, juce::String (c.message));
    }
}

TEST (SplineFitterCurveFit, SamplesClampedOntoOneXGiveOneAnchor)
{
    // Every sample of a domain beyond 1 is clamped to x = 1.
    LayeredTransferFunction model (64, 2.0, 3.0);

    // With and without feature detection, the samples that share one x collapse to a single
    // anchor.
    for (const bool features : { true, false })
    {
        SCOPED_TRACE (features);
        SplineFitter::FitConfig config;
        config.featureDetection = features;
        const auto result = SplineFitter::fitCurve (model, config);

        ASSERT_TRUE (result.success);
        EXPECT_EQ (result.anchorCount, 1);
    }
}
} // namespace
