/*
 * Tests the SplineFitter helpers. Each anchor holds an x position, a value, a flag and a tangent.
 * evaluateHermiteSegment interpolates between two anchors, findSegment picks the anchor that x
 * lies after, and evaluateSpline combines them. The tests cover exact reproduction of a line, held
 * end values, empty, single and zero-width inputs, and finite output for non-finite x.
 */
#include "engine/SplineFitter.h"

#include <gtest/gtest.h>

#include <limits>

using dsp_core::SplineAnchor;
using dsp_core::SplineFitter;

namespace
{
// Anchors at (-1, -1) and (1, 1), each with tangent 1, make the cubic collapse to y = x.
const std::vector<SplineAnchor> line { { -1.0, -1.0, false, 1.0 }, { 1.0, 1.0, false, 1.0 } };
const std::vector<SplineAnchor> curve { { -0.5, 0.2, false, 0.0 }, { 0.0, -0.3, false, 2.0 }, { 0.6, 0.8, false, -1.0 } };

TEST (HermiteEvaluation, TwoAnchorsWithUnitTangentsAreTheLine)
{
    for (int s = 0; s <= 100; ++s)
    {
        const double x = -1.0 + s / 50.0;
        EXPECT_NEAR (SplineFitter::evaluateSpline (line, x), x, 1e-15);
        EXPECT_NEAR (SplineFitter::evaluateHermiteSegment (line[0], line[1], x), x, 1e-15);
    }
}

TEST (HermiteEvaluation, SegmentHoldsItsEndValuesOutsideAndDegenerateWidthGivesTheStart)
{
    EXPECT_EQ (SplineFitter::evaluateHermiteSegment (curve[0], curve[1], -3.0), 0.2);
    EXPECT_EQ (SplineFitter::evaluateHermiteSegment (curve[0], curve[1], 3.0), -0.3);

    // Equal x positions give a zero-width segment, which returns the start value for any x,
    // whatever the tangents.
    const SplineAnchor a { 0.3, 0.1, false, 5.0 }, b { 0.3, 0.9, false, -5.0 };
    EXPECT_EQ (SplineFitter::evaluateHermiteSegment (a, b, 0.3), 0.1);
    EXPECT_EQ (SplineFitter::evaluateHermiteSegment (a, b, 0.7), 0.1);
}

TEST (HermiteEvaluation, SplineEndsAndAnchorsGiveTheAnchorValues)
{
    // Before the first anchor and after the last, the spline holds the end values. At each anchor
    // it returns that anchor's value exactly.
    EXPECT_EQ (SplineFitter::evaluateSpline (curve, -0.9), 0.2);
    EXPECT_EQ (SplineFitter::evaluateSpline (curve, -0.5), 0.2);
    EXPECT_EQ (SplineFitter::evaluateSpline (curve, 0.0), -0.3);
    EXPECT_EQ (SplineFitter::evaluateSpline (curve, 0.6), 0.8);
    EXPECT_EQ (SplineFitter::evaluateSpline (curve, 0.9), 0.8);

    // No anchors give 0, and a single anchor gives its own value everywhere.
    EXPECT_EQ (SplineFitter::evaluateSpline ({}, 0.4), 0.0);
    EXPECT_EQ (SplineFitter::evaluateSpline ({ { 0.1, -0.7, false, 3.0 } }, -1.0), -0.7);
    EXPECT_EQ (SplineFitter::evaluateSpline ({ { 0.1, -0.7, false, 3.0 } }, 1.0), -0.7);
}

TEST (HermiteEvaluation, FindSegmentIsTheLastAnchorStrictlyBelow)
{
    // An anchor counts only when it is strictly below x. So -0.5, lying exactly on anchor 0, still
    // gives -1. NaN compares false and also gives -1.
    const struct
    {
        double x;
        int segment;
    } cases[] = { { -1.0, -1 }, { -0.5, -1 }, { -0.4999, 0 }, { 0.0, 0 }, { 0.3, 1 }, { 0.6, 1 }, { 0.61, 2 }, { std::numeric_limits<double>::quiet_NaN(), -1 } };

    for (const auto& c : cases)
        EXPECT_EQ (SplineFitter::findSegment (curve, c.x), c.segment) << c.x;
    EXPECT_EQ (SplineFitter::findSegment ({}, 0.0), -1);
}

TEST (HermiteEvaluation, NonFiniteInputGivesAFiniteValue)
{
    for (const double x : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() })
    {
        EXPECT_TRUE (std::isfinite (SplineFitter::evaluateSpline (curve, x))) << x;
        EXPECT_TRUE (std::isfinite (SplineFitter::evaluateHermiteSegment (curve[0], curve[1], x))) << x;
    }
}
} // namespace
