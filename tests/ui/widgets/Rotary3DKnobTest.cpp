/*
 * Tests the 3D rotary knob's computed geometry and its drawn picture. getGeometry exposes the
 * values that painting uses: body and arc radii, rim and pointer widths, centre, value proportion
 * and angles. Parameterised suites check these values for sizes and ranges. Pixel tests snapshot
 * the knob over black to check the pointer width, what disappears when disabled, the default
 * style, hover and drag shading, and that a vertical drag changes the value.
 */
#include "ui/widgets/Rotary3DKnob.h"

#include "harness/MouseEvents.h"
#include "harness/Snapshot.h"

#include <gtest/gtest.h>

namespace
{
using ui_core::Rotary3DKnob;
using namespace ui_test;

// Angles in these tests are in radians as the framework's rotary angles are, measured clockwise
// from twelve o'clock.
constexpr float pi = juce::MathConstants<float>::pi;
const juce::Colour backdrop { 0xff000000 };
const juce::Colour pointerGreen { 0xff00ff00 };
// Track grey and pointer green are chosen so pointerPixelsInRow and isNear can tell the pointer,
// track and value arc apart.
const juce::Colour trackGrey { 0xff626262 };

// pointerWidth is the style input and expectedPointerWidth the width that geometry should report;
// small marks cases whose shorter side puts them in the small-knob branch.
struct KnobCase
{
    const char* name;
    int width, height;
    float pointerWidth;
    bool small;
    float expectedPointerWidth;
};

class KnobGeometry : public ::testing::TestWithParam<KnobCase>
{
};

TEST_P (KnobGeometry, SmallKnobsDrawAThinnerRimAndANarrowerPointer)
{
    const auto& c = GetParam();
    Rotary3DKnob knob;
    auto style = Rotary3DKnob::Style {};
    style.pointerWidth = c.pointerWidth;
    knob.setStyle (style);
    knob.setBounds (0, 0, c.width, c.height);

    const auto g = knob.getGeometry();
    // Sizing uses the shorter side, so a 200 x 45 knob is laid out as a 45-pixel one and counts as
    // small.
    const auto m = static_cast<float> (juce::jmin (c.width, c.height));
    EXPECT_FLOAT_EQ (g.bodyRadius, 0.36f * m);
    EXPECT_FLOAT_EQ (g.arcRadius, m / 2.0f - 1.5f);
    // The small branch covers 60 but not 61, so the threshold lies between those two shorter-side
    // sizes.
    EXPECT_FLOAT_EQ (g.rimThickness, c.small ? 0.8f : 1.0f);
    // Worked cases: small60 gives 1.5 x 4 = 6; large61 gives 2 x 4 = 8; tinyPointerIsTwo gives 1.5
    // x 1 = 1.5 < 2, so 2; wideLimitedByBody gives 2 x 20 = 40, capped at bodyRadius 36 / 2 = 18.
    EXPECT_FLOAT_EQ (g.pointerWidth, c.expectedPointerWidth);
    EXPECT_EQ (g.centre, juce::Point<float> (static_cast<float> (c.width) / 2.0f, static_cast<float> (c.height) / 2.0f));
}

// Pointer width: k = (1.5 small, else 2) x pointerWidth; 2 when k < 2, else min(R / 2, k).
INSTANTIATE_TEST_SUITE_P (
    Widgets,
    KnobGeometry,
    ::testing::Values (KnobCase { "small60", 60, 60, 4.0f, true, 6.0f },
                       KnobCase { "large61", 61, 61, 4.0f, false, 8.0f },
                       KnobCase { "smallByShorterSide", 200, 45, 2.0f, true, 3.0f },
                       KnobCase { "tinyPointerIsTwo", 40, 40, 1.0f, true, 2.0f },
                       KnobCase { "wideLimitedByBody", 100, 100, 20.0f, false, 18.0f }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

// proportion is the value's position within the range and pointerAngle its expected angle.
struct AngleCase
{
    const char* name;
    double minimum, maximum, value;
    double proportion;
    float pointerAngle;
};

class KnobAngles : public ::testing::TestWithParam<AngleCase>
{
};

// The sweep spans 1.25 pi to 2.75 pi, i.e. 1.5 pi, with angle = 1.25 pi + 1.5 pi x proportion:
// centre 0.5 gives 2 pi (straight up), and an empty range 5..5 gives proportion 0.
TEST_P (KnobAngles, SweepRunsFromLowerLeftOverTheTopToLowerRight)
{
    const auto& c = GetParam();
    Rotary3DKnob knob;
    knob.setBounds (0, 0, 45, 45);
    knob.setRange (c.minimum, c.maximum);
    knob.setValue (c.value, juce::dontSendNotification);

    const auto g = knob.getGeometry();
    EXPECT_DOUBLE_EQ (g.proportion, c.proportion);
    // A tolerance of 1e-5 allows for float rounding of multiples of pi.
    EXPECT_NEAR (g.pointerAngle, c.pointerAngle, 1.0e-5f);
    EXPECT_NEAR (g.arcStart, 1.25f * pi, 1.0e-5f);
    EXPECT_NEAR (g.arcEnd, 2.75f * pi, 1.0e-5f);
    // The value arc runs from arcStart to the pointer, so its end equals the pointer angle.
    EXPECT_NEAR (g.valueArcEnd, c.pointerAngle, 1.0e-5f);
}

INSTANTIATE_TEST_SUITE_P (
    Widgets,
    KnobAngles,
    ::testing::Values (AngleCase { "minimum", -24.0, 24.0, -24.0, 0.0, 1.25f * pi },
                       AngleCase { "centre", -24.0, 24.0, 0.0, 0.5, 2.0f * pi },
                       AngleCase { "maximum", 0.0, 100.0, 100.0, 1.0, 2.75f * pi },
                       AngleCase { "emptyRange", 5.0, 5.0, 5.0, 0.0, 1.25f * pi }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

// Gives the value arc and body their own colours so pixel tests can find them; the default style
// leaves them undrawn, as a test below shows.
Rotary3DKnob::Style mixerLikeStyle (float pointerWidth)
{
    Rotary3DKnob::Style s;
    s.trackColour = trackGrey;
    s.valueArcColour = juce::Colour (0xffe6877c);
    s.bodyColour = juce::Colour (0xff303030);
    s.pointerColour = pointerGreen;
    s.pointerWidth = pointerWidth;
    return s;
}

/** Pixels of one row that show the green pointer, also under its white sheen. */
int pointerPixelsInRow (const juce::Image& image, int y)
{
    int count = 0;
    for (int x = 0; x < image.getWidth(); ++x)
    {
        const auto p = image.getPixelAt (x, y);
        // Green above 160 with red below 110 excludes the reddish value arc, the grey track and
        // the dark body.
        if (p.getGreen() > 160 && p.getRed() < 110)
            ++count;
    }
    return count;
}

struct PointerCase
{
    const char* name;
    int size;
    int pointerPixels;
};

class KnobPointer : public ::testing::TestWithParam<PointerCase>
{
};

// At the centre value the pointer stands upright; a row through its middle crosses its width.
TEST_P (KnobPointer, PointerWidthShowsInThePicture)
{
    const auto& c = GetParam();
    Rotary3DKnob knob;
    knob.setStyle (mixerLikeStyle (4.0f));
    knob.setBounds (0, 0, c.size, c.size);
    knob.setRange (0.0, 1.0);
    knob.setValue (0.5, juce::dontSendNotification);

    const auto g = knob.getGeometry();
    // With the pointer upright, a row 0.6 body radii above the centre crosses it once, so its
    // pixel count measures its width.
    const auto row = static_cast<int> (g.centre.y - 0.6f * g.bodyRadius);
    EXPECT_NEAR (pointerPixelsInRow (snapshotOver (knob, backdrop), row), c.pointerPixels, 1);
}

// Expected counts follow the geometry rule: 60 gives 6, 61 gives 8, and 32 gives min(0.36 x 32 / 2
// = 5.76, 6), about 6 pixels within the tolerance of 1.
INSTANTIATE_TEST_SUITE_P (
    Widgets,
    KnobPointer,
    ::testing::Values (PointerCase { "small60", 60, 6 }, PointerCase { "large61", 61, 8 }, PointerCase { "tiny32", 32, 6 }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST (Rotary3DKnob, DisabledKnobShowsArcsBodyAndRimButNoPointer)
{
    Rotary3DKnob knob;
    knob.setStyle (mixerLikeStyle (4.0f));
    knob.setBounds (0, 0, 45, 45);
    knob.setRange (0.0, 1.0);
    knob.setValue (0.5, juce::dontSendNotification);

    const auto g = knob.getGeometry();
    const auto row = static_cast<int> (g.centre.y - 0.6f * g.bodyRadius);
    // At value 0.5 the value arc runs from lower left up to the top, so the nine o'clock point is
    // on the value arc and the three o'clock point on the bare track.
    const auto right = juce::Point<int> (static_cast<int> (g.centre.x + g.arcRadius), static_cast<int> (g.centre.y));
    const auto left = juce::Point<int> (static_cast<int> (g.centre.x - g.arcRadius), static_cast<int> (g.centre.y));

    for (const bool enabled : { true, false })
    {
        SCOPED_TRACE (enabled ? "enabled" : "disabled");
        knob.setEnabled (enabled);
        const auto image = snapshotOver (knob, backdrop);
        // The pointer shows only while the knob is enabled; the arcs and body colour are checked
        // in both states.
        EXPECT_EQ (pointerPixelsInRow (image, row) > 0, enabled);
        EXPECT_TRUE (isNear (image.getPixelAt (right.x, right.y), trackGrey, 12)) << "track " << describe (image.getPixelAt (right.x, right.y));
        EXPECT_TRUE (isNear (image.getPixelAt (left.x, left.y), juce::Colour (0xffe6877c), 12)) << "value arc " << describe (image.getPixelAt (left.x, left.y));
        EXPECT_TRUE (isNear (image.getPixelAt (static_cast<int> (g.centre.x), static_cast<int> (g.centre.y)), juce::Colour (0xff303030), 8));
    }
}

TEST (Rotary3DKnob, DefaultStyleDrawsOnlyTheGreyTrackAndTheShading)
{
    Rotary3DKnob knob;
    knob.setBounds (0, 0, 45, 45);
    knob.setRange (0.0, 1.0);
    // At value 1.0 a coloured value arc would cover the nine o'clock point, so finding grey there
    // shows the default style draws none.
    knob.setValue (1.0, juce::dontSendNotification);

    const auto g = knob.getGeometry();
    const auto image = snapshotOver (knob, backdrop);
    const auto left = image.getPixelAt (static_cast<int> (g.centre.x - g.arcRadius), static_cast<int> (g.centre.y));
    EXPECT_TRUE (isNear (left, trackGrey, 12)) << "no value arc over the track " << describe (left);
    // Brightness below 0.1 inside the body means neither a pointer nor a body fill was painted
    // over the black backdrop.
    EXPECT_LT (image.getPixelAt (static_cast<int> (g.centre.x), static_cast<int> (g.centre.y - 0.6f * g.bodyRadius)).getBrightness(), 0.1f)
        << "no pointer and no body fill";
}

TEST (Rotary3DKnob, HoverAndDragBrightenTheBody)
{
    Rotary3DKnob knob;
    knob.setStyle (mixerLikeStyle (2.0f));
    knob.setBounds (0, 0, 80, 80);
    knob.setVisible (true);
    knob.setRange (0.0, 1.0);
    // In 80 x 80 the body radius is 28.8, so (40, 55) lies 15 pixels below the centre, inside the
    // body and away from the pointer.
    knob.setValue (0.5, juce::dontSendNotification); // pointer upright, away from the sample
    const auto bodySample = [&]
    { return snapshotOver (knob, backdrop).getPixelAt (40, 55).getBrightness(); };

    const auto idle = bodySample();
    mouse::enter (knob, { 40.0f, 40.0f });
    EXPECT_TRUE (knob.isHovered());
    const auto hovered = bodySample();
    mouse::press (knob, { 40.0f, 40.0f });
    EXPECT_TRUE (knob.isDragging());
    const auto dragged = bodySample();
    mouse::release (knob, { 40.0f, 40.0f });
    EXPECT_FALSE (knob.isDragging());

    // The brightness must rise strictly from idle to hover to drag, so each state must shade the
    // body differently.
    EXPECT_LT (idle, hovered);
    EXPECT_LT (hovered, dragged);
}

TEST (Rotary3DKnob, VerticalDragTurnsTheKnob)
{
    Rotary3DKnob knob;
    knob.setBounds (0, 0, 45, 45);
    knob.setVisible (true);
    knob.setRange (-24.0, 24.0, 0.01);
    knob.setValue (0.0, juce::dontSendNotification);

    mouse::press (knob, { 22.0f, 22.0f });
    // Moving 20 pixels up while pressed must raise the value above its start of 0.
    mouse::drag (knob, { 22.0f, 2.0f });
    mouse::release (knob, { 22.0f, 2.0f });
    EXPECT_GT (knob.getValue(), 0.0);
}

} // namespace
