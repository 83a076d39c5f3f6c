/*
 * Tests VerticalSlider's layout and drawing. getGeometry reports the inner rectangle, the fill
 * rising from its bottom and the handle at the fill's top, and a table checks these for several
 * ranges and values. stateStyle gives each state its own outline and fill colour. Snapshots over a
 * black backdrop then show which one the slider picked when normal, hovered, dragged or disabled.
 * Further tests cover a transparent or blended handle, dragging the value, repaints on pointer
 * events, the label and a stock style.
 */
#include "ui/widgets/VerticalSlider.h"
#include "ui/theme/ColourRules.h"
#include "ui/theme/StyleBuilders.h"

#include "harness/MouseEvents.h"
#include "harness/RepaintCounter.h"
#include "harness/Snapshot.h"

#include <gtest/gtest.h>

namespace
{
using ui_core::VerticalSlider;
using namespace ui_test;

const juce::Colour backdrop { 0xff000000 };

// proportion is the value's place in its range; fill and handle are the expected rectangles in
// component coordinates.
struct GeometryCase
{
    const char* name;
    double minimum, maximum, value;
    double proportion;
    juce::Rectangle<float> fill;
    juce::Rectangle<float> handle;
};

class SliderGeometry : public ::testing::TestWithParam<GeometryCase>
{
};

// 20 x 100 with inset 2: inner (2, 2, 16, 96), handle 2.5 thick.
TEST_P (SliderGeometry, FillsFromTheBottomAndKeepsTheHandleInside)
{
    const auto& c = GetParam();
    VerticalSlider slider;
    slider.setBounds (0, 0, 20, 100);
    slider.setRange (c.minimum, c.maximum);
    slider.setValue (c.value, juce::dontSendNotification);

    const auto geometry = slider.getGeometry();
    EXPECT_DOUBLE_EQ (geometry.proportion, c.proportion);
    EXPECT_EQ (geometry.inner, juce::Rectangle<float> (2.0f, 2.0f, 16.0f, 96.0f));
    // The fill rises from the inner bottom at 98. For half, the top is 2 + 96 x 0.5 = 50 and the
    // height 48. offsetRange has (12 + 24) / 48 = 0.75, giving top 26 and height 72. An empty
    // range gives proportion 0 rather than a division by zero.
    EXPECT_EQ (geometry.fill, c.fill) << geometry.fill.toString();
    // The 2.5-unit handle is centred on the fill top (50 - 1.25 = 48.75) but clamped into inner.
    // An empty fill puts it at 98 - 2.5 = 95.5, and a full one at 2.
    EXPECT_EQ (geometry.handle, c.handle) << geometry.handle.toString();
    EXPECT_TRUE (geometry.inner.contains (geometry.handle));
}

INSTANTIATE_TEST_SUITE_P (
    Widgets,
    SliderGeometry,
    ::testing::Values (GeometryCase { "empty", 0.0, 1.0, 0.0, 0.0, { 2.0f, 98.0f, 16.0f, 0.0f }, { 2.0f, 95.5f, 16.0f, 2.5f } },
                       GeometryCase { "half", 0.0, 1.0, 0.5, 0.5, { 2.0f, 50.0f, 16.0f, 48.0f }, { 2.0f, 48.75f, 16.0f, 2.5f } },
                       GeometryCase { "full", 0.0, 1.0, 1.0, 1.0, { 2.0f, 2.0f, 16.0f, 96.0f }, { 2.0f, 2.0f, 16.0f, 2.5f } },
                       GeometryCase { "offsetRange", -24.0, 24.0, 12.0, 0.75, { 2.0f, 26.0f, 16.0f, 72.0f }, { 2.0f, 24.75f, 16.0f, 2.5f } },
                       GeometryCase { "emptyRange", 0.5, 0.5, 0.5, 0.0, { 2.0f, 98.0f, 16.0f, 0.0f }, { 2.0f, 95.5f, 16.0f, 2.5f } }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST (VerticalSlider, ABarThinnerThanItsHandleCentresTheHandle)
{
    VerticalSlider slider;
    slider.setBounds (0, 0, 20, 5); // inner height 1, handle 2.5
    slider.setRange (0.0, 1.0);
    slider.setValue (1.0, juce::dontSendNotification);
    // Inset 2 leaves an inner strip from y 2 to 3 that the handle cannot fit, so the handle
    // centres on it at 2.5.
    EXPECT_FLOAT_EQ (slider.getGeometry().handle.getCentreY(), 2.5f);
}

// Distinct colours per state, so each pixel tells which one was used.
VerticalSlider::Style stateStyle()
{
    // handleMix 0 with handleOpacityScale 1 makes the handle exactly the outline colour. A 4-unit
    // handle leaves a whole pixel row at its centre to sample.
    VerticalSlider::Style s;
    s.outlineColour = juce::Colour (0xffff0000);
    s.outlineHoverColour = juce::Colour (0xff00ff00);
    s.outlineDragColour = juce::Colour (0xff0000ff);
    s.outlineDisabledColour = juce::Colour (0xff808000);
    s.fillColour = juce::Colour (0xff800000);
    s.fillHoverColour = juce::Colour (0xff008000);
    s.fillDragColour = juce::Colour (0xff000080);
    s.fillDisabledColour = juce::Colour (0xff404000);
    s.trackColour = juce::Colour (0xff202020);
    s.inset = 2;
    s.handleThickness = 4.0f;
    s.handleMix = 0.0f;
    s.handleOpacityScale = 1.0f;
    return s;
}

enum class Pointer
{
    away,
    over,
    down,
    overWhileDown
};

struct StateCase
{
    const char* name;
    bool enabled;
    Pointer pointer;
    juce::Colour outline;
    juce::Colour fill;
};

class SliderStates : public ::testing::TestWithParam<StateCase>
{
};

TEST_P (SliderStates, OutlineFillAndHandleFollowThePointer)
{
    const auto& c = GetParam();
    VerticalSlider slider;
    slider.setStyle (stateStyle());
    slider.setBounds (0, 0, 20, 100);
    slider.setVisible (true);
    slider.setRange (0.0, 1.0);
    slider.setValue (0.5, juce::dontSendNotification);
    // The disabled case still moves the pointer over, so disabled must beat hover.
    slider.setEnabled (c.enabled);
    if (c.pointer == Pointer::over || c.pointer == Pointer::overWhileDown)
        mouse::enter (slider, { 10.0f, 50.0f });
    // overWhileDown sends an enter and then a press, so drag must beat hover.
    if (c.pointer == Pointer::down || c.pointer == Pointer::overWhileDown)
        mouse::press (slider, { 10.0f, 50.0f });

    const auto image = snapshotOver (slider, backdrop);
    // At value 0.5 the fill top is at 50. Row 80 is fill, row 20 is bare track, and row 2 at the
    // top of inner is expected to show the outline.
    EXPECT_TRUE (isNear (image.getPixelAt (10, 2), c.outline)) << "outline " << describe (image.getPixelAt (10, 2));
    EXPECT_TRUE (isNear (image.getPixelAt (10, 80), c.fill)) << "fill " << describe (image.getPixelAt (10, 80));
    EXPECT_TRUE (isNear (image.getPixelAt (10, 20), juce::Colour (0xff202020))) << "track " << describe (image.getPixelAt (10, 20));
    // The centre is truncated to a pixel row. A 4-unit handle centred on the fill top at 50 spans
    // 48 to 52, so row 50 is sampled.
    const auto handleY = static_cast<int> (slider.getGeometry().handle.getCentreY());
    EXPECT_TRUE (isNear (image.getPixelAt (10, handleY), c.outline)) << "handle " << describe (image.getPixelAt (10, handleY));
}

INSTANTIATE_TEST_SUITE_P (
    Widgets,
    SliderStates,
    ::testing::Values (StateCase { "normal", true, Pointer::away, juce::Colour (0xffff0000), juce::Colour (0xff800000) },
                       StateCase { "hover", true, Pointer::over, juce::Colour (0xff00ff00), juce::Colour (0xff008000) },
                       StateCase { "drag", true, Pointer::down, juce::Colour (0xff0000ff), juce::Colour (0xff000080) },
                       StateCase { "dragBeatsHover", true, Pointer::overWhileDown, juce::Colour (0xff0000ff), juce::Colour (0xff000080) },
                       StateCase { "disabled", false, Pointer::over, juce::Colour (0xff808000), juce::Colour (0xff404000) }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST (VerticalSlider, TransparentOutlineLeavesNoOutlineAndAnInvisibleHandle)
{
    auto style = stateStyle();
    style.outlineColour = juce::Colours::transparentBlack;
    style.handleMix = 1.0f; // even fully mixed towards the fill
    style.handleOpacityScale = 2.0f;
    style.trackColour = juce::Colours::transparentBlack;

    VerticalSlider slider;
    slider.setStyle (style);
    slider.setBounds (0, 0, 20, 100);
    slider.setRange (0.0, 1.0);
    slider.setValue (0.5, juce::dontSendNotification);

    const auto image = snapshotOver (slider, backdrop);
    // The handle takes its alpha from the outline's alpha scaled by handleOpacityScale. A
    // transparent outline therefore gives 0 x 2 = 0, however much fill colour is mixed in.
    EXPECT_TRUE (isNear (image.getPixelAt (10, 2), backdrop)) << describe (image.getPixelAt (10, 2));
    EXPECT_TRUE (isNear (image.getPixelAt (10, 49), backdrop)) << "the handle above the fill " << describe (image.getPixelAt (10, 49));
    EXPECT_TRUE (isNear (image.getPixelAt (10, 80), style.fillColour));
}

TEST (VerticalSlider, HandleBlendsTowardsTheFillAtItsOpacity)
{
    auto style = stateStyle();
    style.outlineColour = juce::Colour (0x80ff0000);
    style.handleMix = 0.5f;
    style.handleOpacityScale = 1.5f;

    VerticalSlider slider;
    slider.setStyle (style);
    slider.setBounds (0, 0, 20, 100);
    slider.setRange (0.0, 1.0);
    slider.setValue (0.5, juce::dontSendNotification);

    // 0x80 / 255 x 1.5 = 0.753 -> alpha 192; colour halfway between the outline and the fill.
    const auto expected = juce::Colour (0x80ff0000).interpolatedWith (style.fillColour, 0.5f).withAlpha (static_cast<juce::uint8> (192));
    const auto handle = snapshotOver (slider, backdrop).getPixelAt (10, 49);
    // Row 49 lies in the handle just above the fill top at 50, where the handle is drawn over the
    // track. The expected pixel is therefore the blend composited on the track colour.
    EXPECT_TRUE (isNear (handle, composite (style.trackColour, expected))) << describe (handle);
}

TEST (VerticalSlider, PointerGesturesStillMoveTheValue)
{
    VerticalSlider slider;
    slider.setBounds (0, 0, 20, 100);
    slider.setVisible (true);
    slider.setRange (0.0, 1.0);
    slider.setValue (0.0, juce::dontSendNotification);
    int changes = 0;
    slider.onValueChange = [&]
    { ++changes; };

    // From value 0, a press near the bottom and a drag up to y 20 must move the value past 0.5 and
    // fire onValueChange. isDragging must be true only between press and release.
    mouse::press (slider, { 10.0f, 90.0f });
    EXPECT_TRUE (slider.isDragging());
    mouse::drag (slider, { 10.0f, 20.0f });
    mouse::release (slider, { 10.0f, 20.0f });
    EXPECT_FALSE (slider.isDragging());
    EXPECT_GT (slider.getValue(), 0.5);
    EXPECT_GT (changes, 0);
}

TEST (VerticalSlider, EachPointerEventRepaints)
{
    VerticalSlider slider;
    slider.setBounds (0, 0, 20, 100);
    slider.setVisible (true);
    RepaintCounter repaints (slider);

    mouse::enter (slider, { 10.0f, 50.0f });
    EXPECT_TRUE (slider.isHovered());
    mouse::exit (slider, { 30.0f, 50.0f });
    EXPECT_FALSE (slider.isHovered());
    // Enter and exit must each repaint; more repaints are allowed.
    EXPECT_GE (repaints.count(), 2);
}

TEST (VerticalSlider, LabelIsDrawnInItsStateColourAndRepaintsOnlyOnChange)
{
    auto style = stateStyle();
    style.outlineColour = juce::Colours::transparentBlack;
    style.trackColour = juce::Colours::transparentBlack;
    style.labelColour = juce::Colour (0xffffff00);
    style.labelHoverColour = juce::Colour (0xff00ffff);

    VerticalSlider slider;
    slider.setStyle (style);
    slider.setBounds (0, 0, 20, 100);
    slider.setVisible (true);
    slider.setValue (0.0, juce::dontSendNotification);
    RepaintCounter repaints (slider);

    // Setting the same label twice repaints once, and the label is kept in the style's label
    // field.
    slider.setLabel ("WW");
    slider.setLabel ("WW");
    EXPECT_EQ (repaints.count(), 1);
    EXPECT_EQ (slider.getStyle().label, "WW");

    // Outline and track are transparent, so at value 0 the label is what draws in labelArea. On
    // hover, the label colour must give way fully to the hover colour.
    const auto labelArea = juce::Rectangle<int> (2, 5, 16, 14);
    EXPECT_GT (countPixels (snapshotOver (slider, backdrop), style.labelColour, 90, labelArea), 3);
    mouse::enter (slider, { 10.0f, 50.0f });
    const auto hovered = snapshotOver (slider, backdrop);
    EXPECT_GT (countPixels (hovered, style.labelHoverColour, 90, labelArea), 3);
    EXPECT_EQ (countPixels (hovered, style.labelColour, 90, labelArea), 0);
}

TEST (VerticalSlider, HarmonicStyleDrawsTheAccentFill)
{
    VerticalSlider slider;
    slider.setStyle (ui_core::makeHarmonicSliderStyle());
    slider.setBounds (0, 0, 20, 100);
    slider.setRange (0.0, 1.0);
    // Value 1 fills the whole inner area. Row 60 is therefore fill drawn over the track, which is
    // itself drawn over the backdrop.
    slider.setValue (1.0, juce::dontSendNotification);

    const auto style = slider.getStyle();
    const auto track = composite (backdrop, style.trackColour);
    EXPECT_TRUE (isNear (snapshotOver (slider, backdrop).getPixelAt (10, 60), track.overlaidWith (style.fillColour)));
}

} // namespace
