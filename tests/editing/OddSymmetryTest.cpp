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
constexpr int n = ControllerRig::n;
constexpr int centre = ControllerRig::centre;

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
    Anchors input;
    std::vector<std::pair<double, double>> expected;
    friend std::ostream& operator<< (std::ostream& os, const SymmetricCase& c) { return os << c.name; }
};

class MakeSymmetricAnchors : public ::testing::TestWithParam<SymmetricCase>
{
};

TEST_P (MakeSymmetricAnchors, CompletesTheSetFromOneHalf)
{
    EXPECT_EQ (positions (transfer_function_editor::makeSymmetricAnchors (GetParam().input)), GetParam().expected);
}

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
    rig.fill ([] (double x)
              { return std::tanh (2.0 * x); });
    rig.model->setCoefficient (0, 0.0);
    rig.model->setCoefficient (1, 1.0);
}

struct OddCurveCase
{
    const char* name;
    std::function<void (ControllerRig&)> arrange; // applied over the initial curve
    bool odd;
    friend std::ostream& operator<< (std::ostream& os, const OddCurveCase& c) { return os << c.name; }
};

class OddCurve : public ::testing::TestWithParam<OddCurveCase>
{
};

TEST_P (OddCurve, IsToldByItsHarmonicsTableAndAnchors)
{
    ControllerRig rig;
    initialCurve (rig);
    GetParam().arrange (rig);

    EXPECT_EQ (transfer_function_editor::isOddSymmetric (*rig.model), GetParam().odd);
}

void setAnchors (ControllerRig& rig, const Anchors& anchors) { rig.model->getSplineLayer().setAnchors (anchors); }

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
                           rig.fill ([] (double x)
                                     { return 0.2 + std::sin (5.0 * x); });
                           transfer_function_editor::makeBaseLayerOdd (*rig.model);
                           ASSERT_NE (rig.at (centre - 1), 0.0); },
                       true },
        OddCurveCase { "oneSampleOffItsMirror", [] (ControllerRig& rig)
                       { rig.model->setBaseLayerValue (n - 200, rig.at (n - 200) + 1.0e-6); },
                       false },
        OddCurveCase { "aCentreSampleThatIsNeitherZeroNorItsPartnersNegative", [] (ControllerRig& rig)
                       { rig.model->setBaseLayerValue (centre, 0.3); },
                       false },
        OddCurveCase { "anEvenHarmonic", [] (ControllerRig& rig)
                       { rig.model->setCoefficient (2, 0.5); },
                       false },
        OddCurveCase { "aTinyEvenHarmonic", [] (ControllerRig& rig)
                       { rig.model->setCoefficient (40, 1.0e-12); },
                       false },
        OddCurveCase { "oddHarmonicsAndABaseWeight", [] (ControllerRig& rig)
                       {
                           rig.model->setCoefficient (0, 0.4);
                           rig.model->setCoefficient (3, -0.6);
                           rig.model->setCoefficient (39, 0.1); },
                       true },
        OddCurveCase { "mirroredAnchorsThroughTheOrigin", [] (ControllerRig& rig)
                       { setAnchors (rig, { { -1.0, -1.0 }, { -0.4, -0.7 }, { 0.0, 0.0 }, { 0.4, 0.7 }, { 1.0, 1.0 } }); },
                       true },
        OddCurveCase { "anchorsMirroredWithinRounding", [] (ControllerRig& rig)
                       { setAnchors (rig, { { -1.0, -1.0 }, { -0.3, 0.2 }, { 0.3 + 1.0e-12, -0.2 }, { 1.0, 1.0 } }); },
                       true },
        OddCurveCase { "anAnchorWithoutItsMirror", [] (ControllerRig& rig)
                       { setAnchors (rig, { { -1.0, -1.0 }, { -0.5, 0.5 }, { 1.0, 1.0 } }); },
                       false },
        OddCurveCase { "anAnchorOnTheCentreLineAboveTheOrigin", [] (ControllerRig& rig)
                       { setAnchors (rig, { { -1.0, -1.0 }, { 0.0, 0.2 }, { 1.0, 1.0 } }); },
                       false },
        OddCurveCase { "anchorsMirroredOnlyRoughly", [] (ControllerRig& rig)
                       { setAnchors (rig, { { -1.0, -1.0 }, { -0.3, 0.2 }, { 0.3, -0.2001 }, { 1.0, 1.0 } }); },
                       false }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

} // namespace
