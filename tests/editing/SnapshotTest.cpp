/*
 * Tests Snapshot's operator== one field at a time with a parameterised suite. Each row pairs a
 * field name with an Arrange function that edits one or both copies of a shared baseline, plus the
 * expected result, and the test compares the copies in both orders. The double fields are probed
 * exactly at and one representable step beyond the tolerance of 1e-9. Other rows show which fields
 * the comparison skips: the description, the timestamp, the base-layer pointer and the anchor
 * tangent data.
 */
#include "editing/Snapshot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

using transfer_function_editor::BrushParameters;
using transfer_function_editor::Snapshot;

namespace
{
using Arrange = std::function<void (Snapshot& a, Snapshot& b)>;

// name labels the generated test and its printout, arrange edits the pair of snapshots, and equal
// is the result that == must give.
struct EqualityCase
{
    std::string name;
    Arrange arrange;
    bool equal;
};

// Without this, gtest would print the case as raw bytes, because a std::function cannot be
// printed.
void PrintTo (const EqualityCase& c, std::ostream* os) { *os << c.name; }

// The rows show the bound is inclusive for gridStep, harmonic coefficients and anchor x and y, but
// exclusive for the brush doubles. So a difference of exactly 1e-9 is equal for the former and
// unequal for sigma, strength, frequency, rate, amplitude, scale and persistence.
constexpr double tolerance = 1e-9;
// These are the nearest representable doubles just above and just below 1e-9, so each row sits as
// close to the boundary as a double allows.
const double pastTolerance = std::nextafter (tolerance, 1.0);
const double belowTolerance = std::nextafter (tolerance, 0.0);

/** Sets a double field to 0 in one snapshot and to the offset in the other, so the difference is exact. */
Arrange offset (double Snapshot::*field, double by)
{
    // With one side set to 0 and the other to by, the difference is exactly by. Offsetting a
    // non-zero value such as 0.5 by 1e-9 rounds, so the difference need not equal 1e-9 and the
    // boundary row could land on either side.
    return [=] (Snapshot& a, Snapshot& b)
    { a.*field = 0.0; b.*field = by; };
}

// This works like offset but goes through the nested BrushParameters with a member pointer.
Arrange brushOffset (double BrushParameters::*field, double by)
{
    return [=] (Snapshot& a, Snapshot& b)
    { a.brushParameters.*field = 0.0; b.brushParameters.*field = by; };
}

// Harmonic coefficient 7 is offset, which is a slot the baseline does not set.
Arrange coefficientOffset (double by)
{
    return [=] (Snapshot& a, Snapshot& b)
    { a.harmonicCoefficients[7] = 0.0; b.harmonicCoefficients[7] = by; };
}

// Only the middle anchor is offset; the two end anchors stay identical.
Arrange anchorOffset (double dsp_core::SplineAnchor::*field, double by)
{
    return [=] (Snapshot& a, Snapshot& b)
    { a.splineAnchors[1].*field = 0.0; b.splineAnchors[1].*field = by; };
}

// f is applied to b only, and a stays the untouched baseline.
Arrange change (std::function<void (Snapshot&)> f)
{
    return [f = std::move (f)] (Snapshot&, Snapshot& b)
    { f (b); };
}

// The baseline gives many fields non-default values, so each change row starts from a state where
// that field carries a real value.
Snapshot baseline()
{
    Snapshot s;
    s.harmonicCoefficients[0] = 0.5;
    s.harmonicCoefficients[1] = 1.0;
    s.splineAnchors = { { -1.0, -1.0, false, 1.0 }, { 0.25, 0.5, false, 0.8 }, { 1.0, 1.0, false, 1.0 } };
    s.splineLayerActive = true;
    s.presetPath = "/presets/Warm Tape.tfunc";
    s.baseLayerHash = 0x1234abcdull;
    s.description = "Paint Stroke";
    s.timestampMs = 1700000000000;
    return s;
}

// The suite is parameterised by EqualityCase, one row per field or boundary.
class SnapshotEquality : public ::testing::TestWithParam<EqualityCase>
{
};

// Both orders are checked, so a comparison that holds only one way fails.
TEST_P (SnapshotEquality, ComparesEachFieldAtItsTolerance)
{
    auto a = baseline();
    auto b = baseline();
    GetParam().arrange (a, b);

    EXPECT_EQ (a == b, GetParam().equal);
    EXPECT_EQ (b == a, GetParam().equal);
}

// Integer and bool fields such as version, tableSize, falloff, radius, octaves and the modes
// compare exactly, and presetPath compares case-sensitively. The base layer compares by
// baseLayerHash and not by the table pointer. A different anchor count is unequal before any
// anchor is looked at.
INSTANTIATE_TEST_SUITE_P (
    OneRowPerField,
    SnapshotEquality,
    ::testing::Values (
        EqualityCase { "identical", change ([] (Snapshot&) {}), true },
        EqualityCase { "version", change ([] (Snapshot& s)
                                          { s.version = 6; }),
                       false },
        EqualityCase { "tableSize", change ([] (Snapshot& s)
                                            { s.tableSize = 8192; }),
                       false },
        EqualityCase { "splineLayerActive", change ([] (Snapshot& s)
                                                    { s.splineLayerActive = false; }),
                       false },
        EqualityCase { "oddSymmetryEnabled", change ([] (Snapshot& s)
                                                     { s.oddSymmetryEnabled = false; }),
                       false },
        EqualityCase { "gridStepAtTolerance", offset (&Snapshot::gridStep, tolerance), true },
        EqualityCase { "gridStepPastTolerance", offset (&Snapshot::gridStep, pastTolerance), false },
        EqualityCase { "gridSnapEnabled", change ([] (Snapshot& s)
                                                  { s.gridSnapEnabled = true; }),
                       false },
        EqualityCase { "falloff", change ([] (Snapshot& s)
                                          { s.brushParameters.falloff = 1; }),
                       false },
        EqualityCase { "radius", change ([] (Snapshot& s)
                                         { s.brushParameters.radius = 81; }),
                       false },
        EqualityCase { "sigmaBelowTolerance", brushOffset (&BrushParameters::sigma, belowTolerance), true },
        EqualityCase { "sigmaAtTolerance", brushOffset (&BrushParameters::sigma, tolerance), false },
        EqualityCase { "strengthBelowTolerance", brushOffset (&BrushParameters::strength, belowTolerance), true },
        EqualityCase { "strengthAtTolerance", brushOffset (&BrushParameters::strength, tolerance), false },
        EqualityCase { "frequencyBelowTolerance", brushOffset (&BrushParameters::frequency, belowTolerance), true },
        EqualityCase { "frequencyAtTolerance", brushOffset (&BrushParameters::frequency, tolerance), false },
        EqualityCase { "rateBelowTolerance", brushOffset (&BrushParameters::rate, belowTolerance), true },
        EqualityCase { "rateAtTolerance", brushOffset (&BrushParameters::rate, tolerance), false },
        EqualityCase { "amplitudeBelowTolerance", brushOffset (&BrushParameters::amplitude, belowTolerance), true },
        EqualityCase { "amplitudeAtTolerance", brushOffset (&BrushParameters::amplitude, tolerance), false },
        EqualityCase { "scaleBelowTolerance", brushOffset (&BrushParameters::scale, belowTolerance), true },
        EqualityCase { "scaleAtTolerance", brushOffset (&BrushParameters::scale, tolerance), false },
        EqualityCase { "octaves", change ([] (Snapshot& s)
                                          { s.brushParameters.octaves = 5; }),
                       false },
        EqualityCase { "persistenceBelowTolerance", brushOffset (&BrushParameters::persistence, belowTolerance), true },
        EqualityCase { "persistenceAtTolerance", brushOffset (&BrushParameters::persistence, tolerance), false },
        EqualityCase { "presetPathCase", change ([] (Snapshot& s)
                                                 { s.presetPath = "/presets/warm tape.tfunc"; }),
                       false },
        EqualityCase { "normalizationEnabled", change ([] (Snapshot& s)
                                                       { s.normalizationEnabled = false; }),
                       false },
        EqualityCase { "editingMode", change ([] (Snapshot& s)
                                              { s.editingMode = 2; }),
                       false },
        EqualityCase { "renderMode", change ([] (Snapshot& s)
                                             { s.renderMode = 1; }),
                       false },
        EqualityCase { "baseLayerHash", change ([] (Snapshot& s)
                                                { s.baseLayerHash += 1; }),
                       false },
        EqualityCase { "coefficientAtTolerance", coefficientOffset (tolerance), true },
        EqualityCase { "coefficientPastTolerance", coefficientOffset (pastTolerance), false },
        EqualityCase { "anchorCount", change ([] (Snapshot& s)
                                              { s.splineAnchors.pop_back(); }),
                       false },
        EqualityCase { "anchorXAtTolerance", anchorOffset (&dsp_core::SplineAnchor::x, tolerance), true },
        EqualityCase { "anchorXPastTolerance", anchorOffset (&dsp_core::SplineAnchor::x, pastTolerance), false },
        EqualityCase { "anchorYAtTolerance", anchorOffset (&dsp_core::SplineAnchor::y, tolerance), true },
        EqualityCase { "anchorYPastTolerance", anchorOffset (&dsp_core::SplineAnchor::y, pastTolerance), false },
        EqualityCase { "anchorTangentIgnored", change ([] (Snapshot& s)
                                                       { s.splineAnchors[1].tangent = -3.0; }),
                       true },
        EqualityCase { "anchorCustomTangentIgnored", change ([] (Snapshot& s)
                                                             { s.splineAnchors[1].hasCustomTangent = true; }),
                       true },
        EqualityCase { "descriptionIgnored", change ([] (Snapshot& s)
                                                     { s.description = "Apply Harmonics"; }),
                       true },
        EqualityCase { "timestampIgnored", change ([] (Snapshot& s)
                                                   { s.timestampMs += 5000; }),
                       true },
        EqualityCase { "tableReferenceIgnored", change ([] (Snapshot& s)
                                                        { s.baseLayer = std::make_shared<const std::vector<double>> (3, 0.0); }),
                       true }),
    [] (const auto& testInfo)
    { return testInfo.param.name; });
} // namespace
