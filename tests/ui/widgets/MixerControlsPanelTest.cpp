/*
 * Checks MixerControlsPanel's three knobs and their labels, the style builders it exposes and the
 * layout it computes. One suite checks each knob by index for range, step, reset value, tooltip,
 * style and parent, then resets it with a double-click. Another sets margin, knob spacing and
 * label gap, then compares each label and knob rectangle with one derived from a knob size, a
 * first x and a top y. The last test paints the panel over a black backdrop to see which corners
 * are rounded.
 */
#include "ui/widgets/MixerControlsPanel.h"

#include "harness/MouseEvents.h"
#include "harness/Snapshot.h"

#include <gtest/gtest.h>

namespace
{
using ui_panels::MixerControlsPanel;
using namespace ui_test;

// index picks the same slot in getKnobs and getLabels, so each knob is checked together with its
// label.
struct KnobCase
{
    const char* name;
    size_t index;
    const char* label;
    double minimum, maximum, interval, resetValue;
    const char* tooltip;
};

class MixerKnobs : public ::testing::TestWithParam<KnobCase>
{
};

TEST_P (MixerKnobs, RangeResetValueTooltipLabelAndLook)
{
    const auto& c = GetParam();
    MixerControlsPanel panel;
    auto& knob = *panel.getKnobs()[c.index];
    const auto& label = *panel.getLabels()[c.index];

    EXPECT_EQ (label.getText(), c.label);
    EXPECT_EQ (knob.getMinimum(), c.minimum);
    EXPECT_EQ (knob.getMaximum(), c.maximum);
    EXPECT_EQ (knob.getInterval(), c.interval);
    EXPECT_TRUE (knob.isDoubleClickReturnEnabled());
    EXPECT_EQ (knob.getDoubleClickReturnValue(), c.resetValue);
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (knob.getTooltip(), c.tooltip);
    EXPECT_EQ (knob.getStyle(), MixerControlsPanel::makeKnobStyle());
    EXPECT_EQ (label.getStyle(), MixerControlsPanel::makeKnobLabelStyle());
    EXPECT_TRUE (knob.isVisible() && label.isVisible());
    EXPECT_EQ (knob.getParentComponent(), &panel);

    // One above the minimum stays in range and away from each reset value (-23 against 0, 1
    // against 100), so the double-click has a change to undo.
    knob.setValue (c.minimum + 1.0, juce::dontSendNotification);
    mouse::doubleClick (knob, knob.getLocalBounds().getCentre().toFloat());
    EXPECT_EQ (knob.getValue(), c.resetValue) << "a double-click resets the knob";
}

INSTANTIATE_TEST_SUITE_P (
    Widgets,
    MixerKnobs,
    ::testing::Values (KnobCase { "inputGain", 0, "Gain In", -24.0, 24.0, 0.01, 0.0, "Input gain applied before the transfer function.\nUse to drive the distortion harder or softer." },
                       KnobCase { "outputGain", 1, "Gain Out", -24.0, 24.0, 0.01, 0.0, "Output gain applied after the transfer function.\nUse to compensate for volume changes from distortion." },
                       KnobCase { "mix", 2, "Mix", 0.0, 100.0, 1.0, 100.0, "Dry/wet mix balance.\n0% = fully dry (original signal)\n100% = fully wet (processed signal)" }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST (MixerControlsPanel, KnobsInTheThemesAccentOverADimTrackWithLabelsOf19Pixels)
{
    const auto knob = MixerControlsPanel::makeKnobStyle();
    EXPECT_EQ (knob.trackColour, juce::Colour (0x336b6767));
    EXPECT_EQ (knob.valueArcColour, juce::Colour (0xffe6877c));
    EXPECT_EQ (knob.pointerColour, juce::Colour (0xffe6877c));
    EXPECT_EQ (knob.bodyColour, juce::Colour (0xff524f4e));

    const auto label = MixerControlsPanel::makeKnobLabelStyle();
    EXPECT_EQ (label.textColour, juce::Colour (0xffb2afaf));
    EXPECT_EQ (label.disabledTextColour, juce::Colour (0xff524f4e));
    EXPECT_EQ (label.minHeight, 19);

    MixerControlsPanel panel;
    // The ideal height equals the label style's minHeight of 19, the row height the layout cases
    // below assume.
    EXPECT_EQ (panel.getLabels()[0]->getIdealHeight(), 19);
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 0, 270, 100));
}

// The expected numbers fit a knob side of height - 2 × margin - 19 - gap, never under 40, with the
// row and column centred. For 200 × 100 with margin 16, spacing 8 and gap 4, the side is 100 - 32
// - 19 - 4 = 45. The row is 3 × 45 + 2 × 8 = 151 wide, starting at (200 - 151) / 2 = 24. The
// 68-pixel column starts at (100 - 68) / 2 = 16.
struct PanelLayoutCase
{
    const char* name;
    int width, height, margin, spacing, gap;
    // In the too-low case the side would be -5 and is raised to 40. The 63-pixel column then
    // starts at (50 - 63) / 2, which truncates to -6, above the panel.
    int knobSize, x0, y0;
};

class MixerPanelLayout : public ::testing::TestWithParam<PanelLayoutCase>
{
};

TEST_P (MixerPanelLayout, ThreeKnobsUnderLabelsAsWideAsAKnobAndASpacing)
{
    const auto& c = GetParam();
    MixerControlsPanel panel;
    auto style = panel.getStyle();
    style.margin = c.margin;
    style.knobSpacing = c.spacing;
    style.labelGap = c.gap;
    panel.setStyle (style);
    panel.setSize (c.width, c.height);

    for (int i = 0; i < 3; ++i)
    {
        const auto index = static_cast<size_t> (i);
        const int x = c.x0 + i * (c.knobSize + c.spacing);
        // Each label is one spacing wider than its knob and starts half a spacing to its left, so
        // neighbouring labels meet without overlapping. With spacing 8, the knob at 24 gets a
        // label over 20..73, and the next label starts at 73.
        EXPECT_EQ (panel.getLabels()[index]->getBounds(), juce::Rectangle<int> (x - c.spacing / 2, c.y0, c.knobSize + c.spacing, 19)) << "label " << i;
        EXPECT_EQ (panel.getKnobs()[index]->getBounds(), juce::Rectangle<int> (x, c.y0 + c.gap + 19, c.knobSize, c.knobSize)) << "knob " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (
    Widgets,
    MixerPanelLayout,
    ::testing::Values (PanelLayoutCase { "editorSize", 200, 100, 16, 8, 4, 45, 24, 16 },
                       PanelLayoutCase { "defaultStyleAndSize", 270, 100, 12, 8, 3, 54, 46, 12 },
                       PanelLayoutCase { "tooLowStillGives40PixelKnobs", 200, 50, 16, 8, 4, 40, 32, -6 },
                       PanelLayoutCase { "wideIsLimitedByTheHeight", 600, 100, 16, 8, 4, 45, 224, 16 }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST (MixerControlsPanel, RoundedOnTopSquareBelowSoItSitsOnTheReadout)
{
    MixerControlsPanel panel;
    MixerControlsPanel::Style style;
    style.backgroundColour = juce::Colour (0xff0000ff);
    style.backgroundOpacity = 1.0f;
    style.borderColour = juce::Colour (0xff0000ff);
    style.cornerRadius = 6.0f;
    // With no shadow and a border in the fill colour, every drawn pixel is plain blue, so only the
    // corner shape decides what the samples show.
    style.shadowOpacity = 0.0f;
    panel.setStyle (style);
    panel.setSize (200, 100);

    const juce::Colour backdrop { 0xff000000 };
    const auto image = snapshotOver (panel, backdrop);
    const juce::Colour blue { 0xff0000ff };
    // The top corners show the backdrop, so they are rounded; the bottom corners are filled, so
    // they are square.
    EXPECT_TRUE (isNear (image.getPixelAt (0, 0), backdrop));
    EXPECT_TRUE (isNear (image.getPixelAt (199, 0), backdrop));
    EXPECT_TRUE (isNear (image.getPixelAt (0, 99), blue));
    EXPECT_TRUE (isNear (image.getPixelAt (199, 99), blue));
    EXPECT_TRUE (isNear (image.getPixelAt (5, 50), blue));
}

} // namespace
