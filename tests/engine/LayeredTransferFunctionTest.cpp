/*
 * Checks LayeredTransferFunction, a sampled curve over a fixed x range that combines a base table
 * weighted by coefficient 0, harmonic coefficients 1 to 40 and a spline layer, chosen by a render
 * mode and scaled by a stored normalisation scalar. The tests read a model through indexToX, the
 * per-index getters and the evaluate family, and write it through setters, bakes and ValueTree
 * restores. A version counter links these: a parameterised suite fixes which calls raise it and by
 * how much, including how BatchScope folds many writes into one raise. Further tests cover bakes
 * folding the composite into the base table, extrapolation, finite output for extreme input and
 * sharing of one harmonic basis.
 */
#include "engine/LayeredTransferFunction.h"
#include "ModelTestHelpers.h"
#include "engine/SplineFitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

using dsp_core::LayeredTransferFunction;
using dsp_core::SplineAnchor;
using test_support::makeModelWithExtrapolation;
using test_support::makeStandardModel;
using test_support::standardTableSize;
using RenderMode = LayeredTransferFunction::RenderMode;
using ExtrapolationMode = LayeredTransferFunction::ExtrapolationMode;

namespace
{
// With the range -1 to 1 a table step is 2 / 16383, about 1.22e-4, so index 0 maps to -1 and index
// N - 1 maps to 1.
constexpr int N = standardTableSize;

//==============================================================================
TEST (LayeredTransferFunction, NewModelIsIdentityInHarmonicModeAndTanhInBaseMode)
{
    auto model = makeStandardModel();

    EXPECT_EQ (model->indexToX (0), -1.0);
    EXPECT_EQ (model->indexToX (N - 1), 1.0);
    // A new model starts at version 0, and every later expectation counts raises from there.
    EXPECT_EQ (model->getVersion(), 0u);

    // A new model weights the base table by 0 and harmonic 1 by 1, as the spline bake test shows,
    // so the composite at each index equals its x.
    for (int i = 0; i < N; ++i)
        ASSERT_NEAR (model->getCompositeValue (i), model->indexToX (i), 1e-12) << i;

    // These x values lie between table points, and the 1e-4 tolerance exceeds half a step, 1 /
    // 16383 ≈ 6.1e-5.
    for (const double x : { -1.0, -0.3, 0.0, 0.3, 1.0 })
        EXPECT_NEAR (model->evaluateForMode (x, 1.0), x, 1e-4) << x;

    // Changing the render mode is a write, so the version rises to 1.
    model->setRenderMode (RenderMode::Base);
    EXPECT_EQ (model->getVersion(), 1u);

    // In Base mode the result is the base table, which a new model fills with tanh(2x), so it
    // matches to 1e-12 at grid points.
    for (int i = 0; i < N; ++i)
        ASSERT_NEAR (model->evaluateForMode (model->indexToX (i), 1.0), std::tanh (2.0 * model->indexToX (i)), 1e-12) << i;
}

TEST (LayeredTransferFunction, OutOfRangeIndicesReadAsZeroAndAreIgnoredBySetters)
{
    auto model = makeStandardModel();

    // One below the start, one past the end and a far index: every getter returns 0 instead of
    // failing, and indexToX does too.
    for (const int i : { -1, N, 1 << 30 })
    {
        EXPECT_EQ (model->getBaseLayerValue (i), 0.0);
        EXPECT_EQ (model->getCompositeValue (i), 0.0);
        EXPECT_EQ (model->indexToX (i), 0.0);
        // Writes to out-of-range indices are dropped.
        model->setBaseLayerValue (i, 5.0);
    }
    // Valid coefficient indices run from 0 to 40, so -1 and 41 sit just outside.
    for (const int i : { -1, 41 })
    {
        EXPECT_EQ (model->getCoefficient (i), 0.0);
        model->setCoefficient (i, 5.0);
    }
    // Five rejected writes leave the version at 0, so only accepted writes count.
    EXPECT_EQ (model->getVersion(), 0u);
}

//==============================================================================
struct VersionCase
{
    std::string name;
    std::function<void (LayeredTransferFunction&)> action;
    // How far the version must rise across action. A value of 0 marks calls that must leave the
    // version alone.
    uint64_t expectedIncrement;
};

// Lets gtest print a case by its name instead of dumping the bytes of the function object.
void PrintTo (const VersionCase& c, std::ostream* os) { *os << c.name; }

class VersionRule : public ::testing::TestWithParam<VersionCase>
{
};

TEST_P (VersionRule, RaisesTheVersionByTheExpectedAmount)
{
    auto model = makeStandardModel();
    model->setCoefficient (3, 0.25); // gives the bakes something to fold
    // Two anchors, so the spline bake cases fold a real spline instead of taking the no-anchor
    // path.
    model->getSplineLayer().setAnchors ({ { -1.0, -1.0, false, 1.0 }, { 1.0, 1.0, false, 1.0 } });

    // The difference is compared, not the absolute version, because setCoefficient above has
    // already raised it once.
    const auto before = model->getVersion();
    GetParam().action (*model);
    EXPECT_EQ (model->getVersion() - before, GetParam().expectedIncrement);
}

// Snapshots a model for the restore cases, which then write that snapshot back over the same
// model.
juce::ValueTree treeOf (const LayeredTransferFunction& m) { return m.toValueTree(); }

// The rule these cases fix: every accepted write raises the version by exactly one, even when it
// stores the value already there. Bakes raise it once even when nothing changes, and
// bakeCompositeIfNeeded raises it only when it returns true. updateNormalization, freezing and
// spline anchor edits do not count. A restore counts only for a tree of type
// LayeredTransferFunction, whether empty or not. Inside BatchScope, any mix of writes, restores
// and bakes yields a single raise.
INSTANTIATE_TEST_SUITE_P (
    EveryWrite,
    VersionRule,
    ::testing::Values (
        VersionCase { "setBaseLayerValue", [] (auto& m)
                      { m.setBaseLayerValue (10, 0.5); },
                      1 },
        VersionCase { "setCoefficient", [] (auto& m)
                      { m.setCoefficient (2, 0.5); },
                      1 },
        VersionCase { "setCoefficientToSameValue", [] (auto& m)
                      { m.setCoefficient (3, 0.25); },
                      1 },
        VersionCase { "setRenderMode", [] (auto& m)
                      { m.setRenderMode (RenderMode::Spline); },
                      1 },
        VersionCase { "setNormalizationEnabled", [] (auto& m)
                      { m.setNormalizationEnabled (false); },
                      1 },
        VersionCase { "threeSetters", [] (auto& m)
                      { m.setCoefficient (1, 0.1); m.setCoefficient (2, 0.2); m.setBaseLayerValue (0, 0.0); },
                      3 },
        VersionCase { "bakeComposite", [] (auto& m)
                      { m.bakeComposite(); },
                      1 },
        VersionCase { "bakeCompositeIfNeeded", [] (auto& m)
                      { EXPECT_TRUE (m.bakeCompositeIfNeeded()); },
                      1 },
        VersionCase { "bakeCompositeIfNeededTwice", [] (auto& m)
                      { m.bakeCompositeIfNeeded(); EXPECT_FALSE (m.bakeCompositeIfNeeded()); },
                      1 },
        VersionCase { "bakeSplineLayer", [] (auto& m)
                      { m.bakeSplineLayer(); },
                      1 },
        VersionCase { "bakeSplineLayerWithoutAnchors", [] (auto& m)
                      { m.getSplineLayer().setAnchors ({}); m.bakeSplineLayer(); },
                      1 },
        VersionCase { "updateNormalization", [] (auto& m)
                      { m.updateNormalization(); },
                      0 },
        VersionCase { "setNormalizationFrozen", [] (auto& m)
                      { m.setNormalizationFrozen (true); },
                      0 },
        VersionCase { "setAnchors", [] (auto& m)
                      { m.getSplineLayer().setAnchors ({ { 0.0, 0.5, false, 0.0 } }); },
                      0 },
        VersionCase { "restore", [] (auto& m)
                      { m.fromValueTree (treeOf (m)); },
                      1 },
        VersionCase { "restoreEmptyTreeOfRightType", [] (auto& m)
                      { m.fromValueTree (juce::ValueTree ("LayeredTransferFunction")); },
                      1 },
        VersionCase { "restoreWrongType", [] (auto& m)
                      { m.fromValueTree (juce::ValueTree ("Preset")); },
                      0 },
        VersionCase { "restoreInvalidTree", [] (auto& m)
                      { m.fromValueTree (juce::ValueTree()); },
                      0 },
        VersionCase { "batchOfWrites", [] (auto& m)
                      { LayeredTransferFunction::BatchScope batch (m); for (int i = 0; i < 100; ++i) m.setBaseLayerValue (i, 0.0); },
                      1 },
        VersionCase { "restoreInsideBatch", [] (auto& m)
                      { LayeredTransferFunction::BatchScope batch (m); m.fromValueTree (treeOf (m)); m.setCoefficient (1, 0.0); },
                      1 },
        VersionCase { "bakesInsideBatch", [] (auto& m)
                      { LayeredTransferFunction::BatchScope batch (m); m.bakeComposite(); m.setCoefficient (1, 0.0); m.bakeSplineLayer(); m.setBaseLayerValue (0, 0.0); },
                      1 },
        VersionCase { "nestedScopes", [] (auto& m)
                      {
                          const auto before = m.getVersion();
                          LayeredTransferFunction::BatchScope outer (m);
                          {
                              LayeredTransferFunction::BatchScope inner (m);
                              m.setCoefficient (1, 0.0);
                          }
                          EXPECT_EQ (m.getVersion(), before); // the inner end leaves the batch open
                          // This later write still falls inside the outer batch, so the case
                          // expects 1 in total, not 2.
                          m.setBaseLayerValue (0, 0.0);
                      },
                      1 }),
    [] (const auto& testInfo)
    { return testInfo.param.name; });

// Destructors run during unwinding, so the scope still publishes its one raise and then stops
// batching; the next write shows this by raising the version on its own.
TEST (LayeredTransferFunction, BatchScopeRaisesTheVersionOnceWhenLeftByAnException)
{
    auto model = makeStandardModel();
    try
    {
        LayeredTransferFunction::BatchScope batch (*model);
        model->setCoefficient (1, 0.5);
        throw std::runtime_error ("edit failed");
    }
    catch (const std::runtime_error&)
    {
    }
    EXPECT_EQ (model->getVersion(), 1u);
    model->setCoefficient (1, 0.25);
    EXPECT_EQ (model->getVersion(), 2u); // batching ended with the scope
}

//==============================================================================
TEST (LayeredTransferFunction, BakeOfNewModelFoldsTheIdentityIntoTheBaseTable)
{
    auto model = makeStandardModel();

    // The composite of a new model is x, which differs from the base tanh(2x), so this first bake
    // has work to do and returns true.
    EXPECT_TRUE (model->bakeCompositeIfNeeded());

    for (int i = 0; i < N; ++i)
        ASSERT_NEAR (model->getBaseLayerValue (i), model->indexToX (i), 1e-12) << i;

    // After folding, the base weight is 1 and every harmonic is 0, so the composite is unchanged
    // but is now read from the base table.
    EXPECT_EQ (model->getCoefficient (0), 1.0);
    for (int h = 1; h <= 40; ++h)
        EXPECT_EQ (model->getCoefficient (h), 0.0) << h;
    // The composite x already peaks at 1, so no scale is left over.
    EXPECT_NEAR (model->getNormalizationScalar(), 1.0, 1e-12);

    const auto version = model->getVersion();
    // With the harmonics at zero and the base weight at 1 there is nothing left to fold, so the
    // call returns false and leaves the version as it was.
    EXPECT_FALSE (model->bakeCompositeIfNeeded());
    EXPECT_EQ (model->getVersion(), version);
}

TEST (LayeredTransferFunction, BakeIsSkippedWhenHarmonicsAreBelowTheThreshold)
{
    auto model = makeStandardModel();
    // A base weight 1e-7 away from 1, with every harmonic at magnitude 1e-6 in alternating sign,
    // still counts as nothing to fold.
    model->setCoefficient (0, 1.0 + 1e-7);
    for (int h = 1; h <= 40; ++h)
        model->setCoefficient (h, h % 2 == 0 ? 1e-6 : -1e-6);

    EXPECT_FALSE (model->bakeCompositeIfNeeded());

    // Raising one harmonic to 2e-6 crosses the threshold, so the threshold lies between these two
    // settings.
    model->setCoefficient (40, 2e-6);
    EXPECT_TRUE (model->bakeCompositeIfNeeded());
}

TEST (LayeredTransferFunction, BakeCarriesTheNormalisationScaleIntoTheTable)
{
    auto model = makeStandardModel();
    model->setCoefficient (0, 1.0);
    model->setCoefficient (1, 1.0); // composite = tanh(2x) + x, peak 1 + tanh(2)

    const double peak = std::tanh (2.0) + 1.0;
    // bakeComposite folds without checking first. With normalisation on by default, it divides the
    // whole composite by the peak, about 1.964, so the ends land on ±1.
    model->bakeComposite();

    EXPECT_NEAR (model->getBaseLayerValue (N - 1), 1.0, 1e-12);
    EXPECT_NEAR (model->getBaseLayerValue (0), -1.0, 1e-12);
    // The middle index 8192 maps to x ≈ 6.1e-5, which checks that interior points carry the same
    // divisor as the ends.
    EXPECT_NEAR (model->getBaseLayerValue (N / 2), (std::tanh (2.0 * model->indexToX (N / 2)) + model->indexToX (N / 2)) / peak, 1e-12);
    // The scale now lives in the table, so the stored scalar resets to 1 and is not applied a
    // second time.
    EXPECT_NEAR (model->getNormalizationScalar(), 1.0, 1e-12);
}

TEST (LayeredTransferFunction, BakeSplineLayerEdgeCases)
{
    auto model = makeStandardModel();

    model->bakeSplineLayer(); // no anchors: nothing but the version changes
    EXPECT_EQ (model->getBaseLayerValue (100), std::tanh (2.0 * model->indexToX (100)));
    EXPECT_EQ (model->getCoefficient (0), 0.0);
    EXPECT_EQ (model->getCoefficient (1), 1.0);

    // A single anchor gives a flat spline, so every baked point reads its y of 0.7.
    model->getSplineLayer().setAnchors ({ { 0.2, 0.7, false, 3.0 } });
    model->bakeSplineLayer();
    for (int i = 0; i < N; ++i)
        ASSERT_EQ (model->getBaseLayerValue (i), 0.7) << i;
    // The bake moves the curve into the base table: base weight 1, identity harmonic removed, and
    // the model stays in Harmonic mode instead of Spline.
    EXPECT_EQ (model->getCoefficient (0), 1.0);
    EXPECT_EQ (model->getCoefficient (1), 0.0);
    EXPECT_EQ (model->getRenderMode(), RenderMode::Harmonic);
}

TEST (LayeredTransferFunction, BakeSplineLayerAgreesWithSplineEvaluationAtEveryIndex)
{
    // Two anchors only 1e-13 apart give the bake a nearly vertical segment to handle.
    std::vector<SplineAnchor> anchors { { -0.8, -0.5, false, 0 }, { -0.8 + 1e-13, -0.4, false, 0 }, { -0.1, 0.3, false, 0 }, { 0.0, 0.0, false, 0 }, { 0.35, 0.9, false, 0 }, { 0.9, -0.2, false, 0 } };
    // Tangents are computed once here, so the bake and evaluateSpline work from identical anchors.
    dsp_core::SplineFitter::computeTangentsFritschCarlson (anchors, {});

    auto model = makeStandardModel();
    model->getSplineLayer().setAnchors (anchors);
    model->bakeSplineLayer();

    for (int i = 0; i < N; ++i)
    {
        const double x = model->indexToX (i);
        // ASSERT_EQ demands bit-identical values, so the bake must evaluate the spline exactly as
        // evaluateSpline does at each grid x.
        ASSERT_EQ (model->getBaseLayerValue (i), dsp_core::SplineFitter::evaluateSpline (anchors, x)) << i;
    }
}

TEST (LayeredTransferFunction, UpdateNormalisation)
{
    auto model = makeStandardModel();
    model->setCoefficient (1, 3.0); // composite peaks at 3

    model->setNormalizationEnabled (false);
    // With normalisation disabled, the method reports and stores 1 and ignores the peak of 3.
    EXPECT_EQ (model->updateNormalization(), 1.0);
    EXPECT_EQ (model->getNormalizationScalar(), 1.0);

    model->setNormalizationEnabled (true);
    model->setCoefficient (1, 2.0);
    const auto version = model->getVersion();
    // The composite 2x peaks at 2, so the scalar is 1 / 2, and storing it is not a versioned
    // write.
    EXPECT_DOUBLE_EQ (model->updateNormalization(), 0.5);
    EXPECT_DOUBLE_EQ (model->getNormalizationScalar(), 0.5);
    EXPECT_EQ (model->getVersion(), version);

    model->setNormalizationEnabled (false); // keeps the stored scalar
    EXPECT_DOUBLE_EQ (model->getNormalizationScalar(), 0.5);

    model->setNormalizationEnabled (true);
    model->setCoefficient (1, 0.0); // all-zero curve never divides by zero
    // A zero peak gives 1, the same result as when normalisation is disabled.
    EXPECT_EQ (model->updateNormalization(), 1.0);
}

//==============================================================================
TEST (LayeredTransferFunction, EvaluateBaseInBothExtrapolationModes)
{
    for (const auto mode : { ExtrapolationMode::Clamp, ExtrapolationMode::Linear })
    {
        auto model = makeModelWithExtrapolation (mode);
        const double first = model->getBaseLayerValue (0);
        const double last = model->getBaseLayerValue (N - 1);
        const double beforeLast = model->getBaseLayerValue (N - 2);

        // At ±1 both modes return the end samples exactly; the two modes differ only outside the
        // range.
        EXPECT_EQ (model->evaluateBase (-1.0), first);
        EXPECT_EQ (model->evaluateBase (1.0), last);

        // x = 1.5 maps to position (1.5 + 1) / 2 × 16383 = 20478.75, which is 1.75 steps past the
        // last index. Linear continues the line through the last two samples, and Clamp holds the
        // last one.
        const double pos = 2.5 / 2.0 * (N - 1);
        const double linear = beforeLast + (pos - (N - 2)) * (last - beforeLast);
        EXPECT_DOUBLE_EQ (model->evaluateBase (1.5), mode == ExtrapolationMode::Clamp ? last : linear);
        // Guards the test itself: if the last two samples were equal, both modes would give the
        // same value and the check could not tell them apart.
        EXPECT_NE (linear, last);
    }
}

TEST (LayeredTransferFunction, EvaluateCubicMatchesTheCompositeAtTablePointsAndExtrapolates)
{
    for (const auto mode : { ExtrapolationMode::Clamp, ExtrapolationMode::Linear })
    {
        auto model = makeModelWithExtrapolation (mode);
        model->setCoefficient (0, 1.0);
        model->setCoefficient (1, 0.0);
        model->setNormalizationEnabled (false); // composite = tanh(2x)

        // Indices 0, 1, N - 2 and N - 1 sit where some cubic neighbours fall off the table, so
        // they test edge handling as well as exactness at grid points.
        for (const int i : { 0, 1, 4000, N / 2, N - 2, N - 1 })
            EXPECT_NEAR (model->evaluateCubic (model->indexToX (i)), model->getCompositeValue (i), 1e-15) << i;

        const double last = model->getCompositeValue (N - 1);
        const double slope = last - model->getCompositeValue (N - 2);
        const double beyond = model->evaluateCubic (3.0); // position 2 * 16383: every neighbour is past the end
        // At position 32766, which is 16383 steps past the last index, Clamp returns the last
        // value and Linear returns last + 16383 × slope.
        if (mode == ExtrapolationMode::Clamp)
            EXPECT_EQ (beyond, last);
        else
            EXPECT_NEAR (beyond, last + (2.0 * (N - 1) - (N - 1)) * slope, 1e-9);
    }
}

TEST (LayeredTransferFunction, EvaluateAppliesTheStoredScalarWhetherOrNotNormalisationIsEnabled)
{
    auto model = makeStandardModel();
    model->setCoefficient (1, 2.0);
    model->updateNormalization(); // 0.5
    // Disabling normalisation keeps the stored 0.5.
    model->setNormalizationEnabled (false);

    // evaluate applies the stored scalar whatever the flag says: the composite 2 × 0.5 = 1, scaled
    // by 0.5, gives 0.5.
    EXPECT_NEAR (model->evaluate (0.5), 0.5, 1e-4);
    // evaluateForMode takes its scale as an argument, so passing 1 gives the raw composite 1.
    EXPECT_NEAR (model->evaluateForMode (0.5, 1.0), 1.0, 1e-4);
}

TEST (LayeredTransferFunction, EvaluateForModeUsesTheScaleOnlyInHarmonicMode)
{
    auto model = makeStandardModel();
    model->getSplineLayer().setAnchors ({ { 0.0, 0.3, false, 0.0 } });
    // Index 12000 maps to x ≈ 0.465.
    const double x = model->indexToX (12000);

    model->setRenderMode (RenderMode::Base);
    // Base mode ignores the scale argument.
    EXPECT_EQ (model->evaluateForMode (x, 2.0), model->evaluateForMode (x, 1.0));
    model->setRenderMode (RenderMode::Spline);
    // Spline mode reads the spline layer, which is flat at its single anchor's 0.3, and also
    // ignores the scale.
    EXPECT_EQ (model->evaluateForMode (x, 2.0), 0.3);
    model->setRenderMode (RenderMode::Harmonic);
    // Only Harmonic mode multiplies by the scale, here doubling the identity composite x.
    EXPECT_NEAR (model->evaluateForMode (x, 2.0), 2.0 * x, 1e-12);
    model->setRenderMode (static_cast<RenderMode> (7)); // unknown values behave as Harmonic
    EXPECT_NEAR (model->evaluateForMode (x, 2.0), 2.0 * x, 1e-12);
}

//==============================================================================
struct Reader
{
    // Identifies the reader in failure messages.
    std::string name;
    // Wraps each evaluation path behind one signature so a single loop can drive them all.
    std::function<double (const LayeredTransferFunction&, double)> read;
};

TEST (LayeredTransferFunction, EveryReaderGivesAFiniteValueForAnyInput)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN of both signs, the infinities, values far outside the range, the largest finite doubles,
    // the smallest denormal, and 1 ± 1e-16.
    const double inputs[] = { nan, -nan, inf, -inf, 1e6, -1e6, 3.5e6, 1e300, -1e300, std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(), std::numeric_limits<double>::denorm_min(), 1.0 + 1e-16, -1.0 - 1e-16 };

    const Reader readers[] = {
        { "evaluateBase", [] (const auto& m, double x)
          { return m.evaluateBase (x); } },
        { "evaluateCubic", [] (const auto& m, double x)
          { return m.evaluateCubic (x); } },
        { "evaluate", [] (const auto& m, double x)
          { return m.evaluate (x); } },
        { "evaluateForMode", [] (const auto& m, double x)
          { return m.evaluateForMode (x, 1.0); } },
        { "harmonicLayer", [] (const auto& m, double x)
          { return m.getHarmonicLayer().evaluate (x, m.getCoefficients(), m.getTableSize()); } },
        { "splineLayer", [] (const auto& m, double x)
          { return m.getSplineLayer().evaluate (x); } },
    };

    // Each reader runs under every combination of extrapolation and render mode, so it also meets
    // models where another path is active.
    for (const auto extrapolation : { ExtrapolationMode::Clamp, ExtrapolationMode::Linear })
    {
        for (const auto renderMode : { RenderMode::Base, RenderMode::Harmonic, RenderMode::Spline })
        {
            auto model = makeModelWithExtrapolation (extrapolation);
            model->setRenderMode (renderMode);
            // A base weight of 1, harmonic 7 at 0.3 and a two-anchor spline give every layer a
            // non-trivial curve.
            model->setCoefficient (0, 1.0);
            model->setCoefficient (7, 0.3);
            model->getSplineLayer().setAnchors ({ { -0.5, -0.2, false, 1.0 }, { 0.5, 0.4, false, 1.0 } });

            for (const auto& reader : readers)
                for (const double x : inputs)
                    EXPECT_TRUE (std::isfinite (reader.read (*model, x)))
                        << reader.name << " x=" << x << " extrapolation=" << static_cast<int> (extrapolation)
                        << " mode=" << static_cast<int> (renderMode);
        }
    }
}

TEST (LayeredTransferFunction, LinearExtrapolationContinuesFarOutside)
{
    auto model = makeModelWithExtrapolation (ExtrapolationMode::Linear);
    for (int i = 0; i < N; ++i)
        model->setBaseLayerValue (i, model->indexToX (i)); // base = x exactly on the grid

    // With the base equal to x, Linear extrapolation from the end slope reproduces x a million
    // units out, about 8.2e9 positions past the end, to within 1e-3.
    EXPECT_NEAR (model->evaluateBase (1e6), 1e6, 1e-3);
    EXPECT_NEAR (model->evaluateBase (-1e6), -1e6, 1e-3);
    // A NaN input is read as x = 0 instead of spreading into the output.
    EXPECT_EQ (model->evaluateBase (std::numeric_limits<double>::quiet_NaN()), model->evaluateBase (0.0));
}

TEST (LayeredTransferFunction, ModelsShareOneHarmonicBasis)
{
    auto a = makeStandardModel();
    auto b = makeStandardModel();
    // Each model gets its own instance id even though the two are otherwise equal.
    EXPECT_NE (a->getInstanceId(), b->getInstanceId());

    // Two models on the same size and range hold the same basis object.
    const auto* shared = a->getHarmonicLayer().getBasis();
    ASSERT_NE (shared, nullptr);
    EXPECT_EQ (b->getHarmonicLayer().getBasis(), shared);

    b->fromValueTree (b->toValueTree()); // a restore attaches the basis again
    EXPECT_EQ (b->getHarmonicLayer().getBasis(), shared);

    // A range of -1 to 0 is a different grid and gets its own basis.
    LayeredTransferFunction otherGrid (N, -1.0, 0.0);
    EXPECT_NE (otherGrid.getHarmonicLayer().getBasis(), shared);

    // get hands out the same underlying object for the same size and range, and a different one
    // when the range changes.
    EXPECT_EQ (dsp_core::HarmonicBasis::get (N, -1.0, 1.0).get(), dsp_core::HarmonicBasis::get (N, -1.0, 1.0).get());
    EXPECT_NE (dsp_core::HarmonicBasis::get (N, -1.0, 0.0).get(), dsp_core::HarmonicBasis::get (N, -1.0, 1.0).get());
}
} // namespace
