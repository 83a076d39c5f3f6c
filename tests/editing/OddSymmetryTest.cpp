/*
 * Tests the odd-symmetry helpers with a ControllerRig that holds a model. makeSymmetricAnchors
 * must complete an anchor set from one half. isOddSymmetric must judge the curve that is heard: in
 * spline render mode that is the anchors plus the harmonics, otherwise it is the base table plus
 * the harmonics. Each OddCurve case starts from the same initial curve and then applies its own
 * arrange step. A table sample that sits off its mirror, or any even harmonic, makes the curve not
 * odd. The centre pair of samples is left out of the table check.
 */
#include "ControllerRig.h"

#include "editing/OddSymmetry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using dsp_core::SplineAnchor;
using test_support::ControllerRig;
using Anchors = std::vector<SplineAnchor>;

namespace
{
// Table size and centre index shared with the rig, so the cases address the same samples the model
// holds.
constexpr int n = ControllerRig::n;
constexpr int centre = ControllerRig::centre;

// Reduces anchors to (x, y) pairs, so the expected sets are compared by position alone.
std::vector<std::pair<double, double>> positions (const Anchors& anchors)
{
    std::vector<std::pair<double, double>> result;
    for (const auto& a : anchors)
        result.emplace_back (a.x, a.y);
    return result;
}

//==============================================================================
struct SymmetricCase
{
    const char* name;
    // The anchors passed in and the positions expected back, in order.
    Anchors input;
    std::vector<std::pair<double, double>> expected;
    // Lets gtest print a failing case by its name.
    friend std::ostream& operator<< (std::ostream& os, const SymmetricCase& c) { return os << c.name; }
};

class MakeSymmetricAnchors : public ::testing::TestWithParam<SymmetricCase>
{
};

TEST_P (MakeSymmetricAnchors, CompletesTheSetFromOneHalf)
{
    // Compares the positions in order, so the result must also come back sorted by x.
    EXPECT_EQ (positions (transfer_function_editor::makeSymmetricAnchors (GetParam().input)), GetParam().expected);
}

// leftHalfWins drops the right point (0.6, 0.9) and mirrors the left ones, so (-0.3, 0.2) becomes
// (0.3, -0.2). An origin alone does not count as a left half, so the right half is mirrored
// instead. With no point at x = 0, none is added. An empty set stays empty.
INSTANTIATE_TEST_SUITE_P (
    Halves,
    MakeSymmetricAnchors,
    ::testing::Values (
        SymmetricCase { "leftHalfWins", { { -1.0, -0.8 }, { -0.3, 0.2 }, { 0.0, 0.0 }, { 0.6, 0.9 } }, { { -1.0, -0.8 }, { -0.3, 0.2 }, { 0.0, 0.0 }, { 0.3, -0.2 }, { 1.0, 0.8 } } },
        SymmetricCase { "rightHalfWhenTheLeftHasOnlyTheOrigin", { { 0.0, 0.0 }, { 0.4, 0.3 }, { 1.0, 1.0 } }, { { -1.0, -1.0 }, { -0.4, -0.3 }, { 0.0, 0.0 }, { 0.4, 0.3 }, { 1.0, 1.0 } } },
        SymmetricCase { "rightHalfOnly", { { 0.2, 0.1 }, { 1.0, 1.0 } }, { { -1.0, -1.0 }, { -0.2, -0.1 }, { 0.2, 0.1 }, { 1.0, 1.0 } } },
        SymmetricCase { "nothing", {}, {} }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

//==============================================================================
/** The curve a fresh controller starts from: tanh(2x) in the table, heard through the first harmonic. */
void initialCurve (ControllerRig& rig)
{
    // tanh(2x) is odd, so the starting curve passes the check before any arrange step.
    rig.fill ([] (double x)
              { return std::tanh (2.0 * x); });
    // Coefficient 0 is cleared and coefficient 1 is set to 1, which leaves only odd harmonics in
    // the starting state.
    rig.model->setCoefficient (0, 0.0);
    rig.model->setCoefficient (1, 1.0);
}

struct OddCurveCase
{
    const char* name;
    std::function<void (ControllerRig&)> arrange; // applied over the initial curve
    // The result isOddSymmetric is expected to give after the arrange step.
    bool odd;
    friend std::ostream& operator<< (std::ostream& os, const OddCurveCase& c) { return os << c.name; }
};

class OddCurve : public ::testing::TestWithParam<OddCurveCase>
{
};

TEST_P (OddCurve, IsToldByItsEvenHarmonicsAndTheLayerThatIsHeard)
{
    ControllerRig rig;
    initialCurve (rig);
    // The arrange step runs after initialCurve, so each case changes the same starting state.
    GetParam().arrange (rig);

    EXPECT_EQ (transfer_function_editor::isOddSymmetric (*rig.model), GetParam().odd);
}

/** The anchors heard: the spline render mode with this set. */
void splineHeard (ControllerRig& rig, const Anchors& anchors)
{
    // Setting the anchors and switching to spline mode together makes the anchors what is heard.
    rig.model->getSplineLayer().setAnchors (anchors);
    rig.model->setRenderMode (dsp_core::LayeredTransferFunction::RenderMode::Spline);
}

void unevenTable (ControllerRig& rig)
{
    // The 0.3x² term is even, so f(-x) differs from -f(x) and the table is not odd.
    rig.fill ([] (double x)
              { return 0.5 * x + 0.3 * x * x; });
}

// oddAnchors pairs every point with its negation and includes the origin; in unevenAnchors, (-0.5,
// 0.5) has no partner at (0.5, -0.5).
const Anchors oddAnchors { { -1.0, -1.0 }, { -0.4, -0.7 }, { 0.0, 0.0 }, { 0.4, 0.7 }, { 1.0, 1.0 } };
const Anchors unevenAnchors { { -1.0, -1.0 }, { -0.5, 0.5 }, { 1.0, 1.0 } };

// An offset of 1e-12 on a mirrored anchor still passes, while offsets of 1e-4 on an anchor or 1e-6
// on a table sample fail. An even harmonic fails even at 1e-12, while odd harmonics with a base
// weight pass. A point on the centre line above the origin fails.
INSTANTIATE_TEST_SUITE_P (
    Curves,
    OddCurve,
    ::testing::Values (
        OddCurveCase { "theInitialCurveWhoseCentreSampleIsNotZero", [] (ControllerRig& rig)
                       { ASSERT_NE (rig.at (centre), 0.0); },
                       true },
        OddCurveCase { "anOddExpressionWrittenSampleBySample", [] (ControllerRig& rig)
                       { rig.fill ([] (double x)
                                   { return 0.7 * std::sin (9.0 * x) + std::pow (x, 5.0); }); },
                       true },
        OddCurveCase { "aTableMadeOddTheWayOddSymmetryMakesIt", [] (ControllerRig& rig)
                       {
                           // The constant 0.2 makes the table not odd before makeBaseLayerOdd
                           // runs.
                           rig.fill ([] (double x)
                                     { return 0.2 + std::sin (5.0 * x); });
                           transfer_function_editor::makeBaseLayerOdd (*rig.model);
                           // The centre's lower neighbour is still nonzero after makeBaseLayerOdd,
                           // so the check does not require a zero there.
                           ASSERT_NE (rig.at (centre - 1), 0.0); },
                       true },
        // Made odd, then an odd harmonic baked in: the pair around x = 0 is neither negatives nor has a 0.
        OddCurveCase { "aTableMadeOddWithAnOddHarmonicBakedInAfterwards", [] (ControllerRig& rig)
                       {
                           transfer_function_editor::makeBaseLayerOdd (*rig.model);
                           // With coefficient 0 at 1 and coefficient 1 at 0, then harmonic 3 at
                           // 0.4, baking writes the composite into the table.
                           rig.model->setCoefficient (0, 1.0);
                           rig.model->setCoefficient (1, 0.0);
                           rig.model->setCoefficient (3, 0.4);
                           rig.model->bakeComposite();
                           ASSERT_NE (rig.at (centre), 0.0);
                           // The two centre samples are not negatives of each other, yet the curve
                           // still counts as odd.
                           ASSERT_GT (std::abs (rig.at (centre) + rig.at (centre - 1)), 1.0e-9); },
                       true },
        OddCurveCase { "aCentrePairOfAnyValues", [] (ControllerRig& rig)
                       {
                           // The values 0.3 and 0.2 are neither zero nor negatives of each other;
                           // the case still expects odd, so the centre pair is skipped.
                           rig.model->setBaseLayerValue (centre, 0.3);
                           rig.model->setBaseLayerValue (centre - 1, 0.2); },
                       true },
        OddCurveCase { "oneSampleOffItsMirror", [] (ControllerRig& rig)
                       { rig.model->setBaseLayerValue (n - 200, rig.at (n - 200) + 1.0e-6); },
                       false },
        OddCurveCase { "theSampleNextToTheCentrePairOffItsMirror", [] (ControllerRig& rig)
                       { rig.model->setBaseLayerValue (centre + 1, rig.at (centre + 1) + 1.0e-6); },
                       false },
        OddCurveCase { "anEvenHarmonic", [] (ControllerRig& rig)
                       { rig.model->setCoefficient (2, 0.5); },
                       false },
        OddCurveCase { "aTinyEvenHarmonic", [] (ControllerRig& rig)
                       { rig.model->setCoefficient (40, 1.0e-12); },
                       false },
        OddCurveCase { "oddHarmonicsAndABaseWeight", [] (ControllerRig& rig)
                       {
                           // Harmonics 3 and 39 are odd, and a nonzero coefficient 0 does not
                           // break odd symmetry.
                           rig.model->setCoefficient (0, 0.4);
                           rig.model->setCoefficient (3, -0.6);
                           rig.model->setCoefficient (39, 0.1); },
                       true },
        OddCurveCase { "mirroredAnchorsThroughTheOrigin", [] (ControllerRig& rig)
                       { splineHeard (rig, oddAnchors); },
                       true },
        OddCurveCase { "anchorsMirroredWithinRounding", [] (ControllerRig& rig)
                       { splineHeard (rig, { { -1.0, -1.0 }, { -0.3, 0.2 }, { 0.3 + 1.0e-12, -0.2 }, { 1.0, 1.0 } }); },
                       true },
        OddCurveCase { "anAnchorWithoutItsMirror", [] (ControllerRig& rig)
                       { splineHeard (rig, unevenAnchors); },
                       false },
        OddCurveCase { "anAnchorOnTheCentreLineAboveTheOrigin", [] (ControllerRig& rig)
                       { splineHeard (rig, { { -1.0, -1.0 }, { 0.0, 0.2 }, { 1.0, 1.0 } }); },
                       false },
        OddCurveCase { "anchorsMirroredOnlyRoughly", [] (ControllerRig& rig)
                       { splineHeard (rig, { { -1.0, -1.0 }, { -0.3, 0.2 }, { 0.3, -0.2001 }, { 1.0, 1.0 } }); },
                       false },
        // Spline mode plays the anchors, not the table kept from before it.
        OddCurveCase { "oddAnchorsOverAnUnevenTable", [] (ControllerRig& rig)
                       {
                           // The uneven table stays in the model, but spline mode plays only the
                           // odd anchors.
                           unevenTable (rig);
                           splineHeard (rig, oddAnchors); },
                       true },
        OddCurveCase { "oddAnchorsWithAnEvenHarmonic", [] (ControllerRig& rig)
                       {
                           splineHeard (rig, oddAnchors);
                           // In spline mode the harmonics are still heard, so an even one makes
                           // the curve not odd.
                           rig.model->setCoefficient (2, 0.5); },
                       false },
        OddCurveCase { "theSplineModeWithoutAnchorsPlaysAnUnevenTable", [] (ControllerRig& rig)
                       {
                           unevenTable (rig);
                           // With no anchors, spline mode falls back to the table, here the uneven
                           // one.
                           splineHeard (rig, {}); },
                       false },
        OddCurveCase { "theSplineModeWithoutAnchorsPlaysAnOddTable", [] (ControllerRig& rig)
                       { splineHeard (rig, {}); },
                       true },
        // Anchors kept outside the spline mode are not heard.
        OddCurveCase { "unevenAnchorsThatAreNotHeard", [] (ControllerRig& rig)
                       { rig.model->getSplineLayer().setAnchors (unevenAnchors); },
                       true },
        OddCurveCase { "oddAnchorsThatAreNotHeardOverAnUnevenTable", [] (ControllerRig& rig)
                       {
                           unevenTable (rig);
                           // Without switching to spline mode the odd anchors are ignored, so the
                           // uneven table decides and the result is false.
                           rig.model->getSplineLayer().setAnchors (oddAnchors); },
                       false }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

} // namespace
