/*
 * Pins every colour, opacity, size and font that the style builder functions put into the icon
 * button, vertical slider, text editor, popup menu and curve view styles. Colour fields are
 * checked through tables of pointers to members. One loop applies each pointer with .* to the
 * built style, compares the ARGB word and streams the field name on failure, so a new colour field
 * needs a new row here. Many expected words are ramp steps from ColourRulesTest, and the
 * translucent ones carry alpha bytes listed in its opacity table. Fonts are compared against
 * makeFont for the same type-scale entry, which ties these styles to TypeScale.
 */
#include "ui/theme/StyleBuilders.h"
#include "ui/theme/TypeScale.h"

#include <gtest/gtest.h>

namespace
{
using namespace ui_core;

// Builds the mode and the option button style once and checks both against one table. The two
// columns hold each style's expected word, so fields the two styles share, such as the pressed
// icon colour, are visible side by side.
TEST (StyleBuilders, ModeAndOptionButtons)
{
    const struct
    {
        const char* name;
        // Pointer to a juce::Colour member of IconButtonStyle. The loop applies it to both built
        // styles in turn.
        juce::Colour IconButtonStyle::*member;
        juce::uint32 mode;
        juce::uint32 option;
    } colours[] = {
        { "normalIconColour", &IconButtonStyle::normalIconColour, 0xfffc9286, 0xffb2afaf },
        { "hoverIconColour", &IconButtonStyle::hoverIconColour, 0xffe6877c, 0xffb2afaf },
        { "pressedIconColour", &IconButtonStyle::pressedIconColour, 0xff242323, 0xff242323 },
        { "disabledIconColour", &IconButtonStyle::disabledIconColour, 0xff524f4e, 0xff524f4e },
        { "backgroundColour", &IconButtonStyle::backgroundColour, 0x00000000, 0x00000000 },
        { "hoverBackgroundColour", &IconButtonStyle::hoverBackgroundColour, 0xfffc9286, 0xff524f4e },
        { "pressedBackgroundColour", &IconButtonStyle::pressedBackgroundColour, 0xffe07f75, 0xff524f4e },
        { "focusOutlineColour", &IconButtonStyle::focusOutlineColour, 0xffe07f75, 0xffe07f75 },
        { "toggledIconColour", &IconButtonStyle::toggledIconColour, 0xfffc9286, 0xffe6877c },
        { "toggledOutlineColour", &IconButtonStyle::toggledOutlineColour, 0xffe07f75, 0x00000000 },
    };

    // Both background rows and the option style's toggled outline expect transparent black, alpha
    // 0x00. The mode style's toggled outline is opaque.
    const auto mode = makeModeButtonStyle();
    const auto option = makeOptionButtonStyle();

    for (const auto& c : colours)
    {
        // (mode.*c.member) reads the field the row names. The "mode" or "option" prefix in the
        // message tells which style failed.
        EXPECT_EQ ((mode.*c.member).getARGB(), c.mode) << "mode " << c.name;
        EXPECT_EQ ((option.*c.member).getARGB(), c.option) << "option " << c.name;
    }

    // Opacities are compared with exact float equality. This only holds while the builder stores
    // the same float literal; a value computed by arithmetic could differ in the last bit.
    EXPECT_EQ (mode.hoverBackgroundOpacity, 0.2f);
    EXPECT_EQ (mode.pressedBackgroundOpacity, 0.3f);
    EXPECT_EQ (mode.cornerRadius, 8.0f);
    EXPECT_EQ (mode.padding, 4);
    EXPECT_EQ (mode.iconSize, 22);
    EXPECT_FALSE (mode.showFocusOutline);

    // The option style uses one opacity, 0.6, for both hover and pressed backgrounds, where the
    // mode style uses two different values.
    EXPECT_EQ (option.hoverBackgroundOpacity, 0.6f);
    EXPECT_EQ (option.pressedBackgroundOpacity, 0.6f);
    EXPECT_EQ (option.cornerRadius, 8.0f);
    EXPECT_EQ (option.padding, 2);
    EXPECT_EQ (option.iconSize, 20);
    EXPECT_FALSE (option.showFocusOutline);
}

// The slider's fill and track colours are ramp colours with a reduced alpha. Their bytes 0x4c,
// 0x80, 0xb2 and 0x33 are the ones OpacityRule expects for 0.3, 0.5, 0.7 and 0.2.
TEST (StyleBuilders, HarmonicSliders)
{
    const auto s = makeHarmonicSliderStyle();
    const struct
    {
        const char* name;
        juce::Colour VerticalSliderStyle::*member;
        juce::uint32 argb;
    } colours[] = {
        { "outlineColour", &VerticalSliderStyle::outlineColour, 0xffe6877c },
        { "outlineHoverColour", &VerticalSliderStyle::outlineHoverColour, 0xfffc9286 },
        { "outlineDragColour", &VerticalSliderStyle::outlineDragColour, 0xfffcada4 },
        { "outlineDisabledColour", &VerticalSliderStyle::outlineDisabledColour, 0xff524f4e },
        { "fillColour", &VerticalSliderStyle::fillColour, 0x4ce6877c },
        { "fillHoverColour", &VerticalSliderStyle::fillHoverColour, 0x80fc9286 },
        { "fillDragColour", &VerticalSliderStyle::fillDragColour, 0xb2e07f75 },
        { "fillDisabledColour", &VerticalSliderStyle::fillDisabledColour, 0x33524f4e },
        { "trackColour", &VerticalSliderStyle::trackColour, 0x4c424140 },
        { "focusColour", &VerticalSliderStyle::focusColour, 0xffe07f75 },
        { "labelColour", &VerticalSliderStyle::labelColour, 0xff6b6767 },
        { "labelHoverColour", &VerticalSliderStyle::labelHoverColour, 0xffb2afaf },
        { "labelDragColour", &VerticalSliderStyle::labelDragColour, 0xfffaa79d },
    };
    // Same member-pointer loop as the button test, with one expected column because there is only
    // one slider style.
    for (const auto& c : colours)
        EXPECT_EQ ((s.*c.member).getARGB(), c.argb) << c.name;

    // handleMix and handleOpacityScale are checked only as stored numbers; how they are applied
    // while painting is not tested here.
    EXPECT_EQ (s.outlineThickness, 1.0f);
    EXPECT_EQ (s.inset, 1);
    EXPECT_EQ (s.handleThickness, 2.5f);
    EXPECT_EQ (s.handleMix, 0.15f);
    EXPECT_EQ (s.handleOpacityScale, 1.2f);
    EXPECT_FALSE (s.showFocusOutline);
    EXPECT_EQ (s.label, "");
    EXPECT_EQ (s.labelOffset, 3);
}

// The text editor style's font must be the very font makeFont builds for typeCode. The next two
// checks pin that font to the regular monospaced face at height 13.
TEST (StyleBuilders, EquationInput)
{
    const auto s = makeTextEditorStyle();
    const struct
    {
        const char* name;
        juce::Colour TextEditorStyle::*member;
        juce::uint32 argb;
    } colours[] = {
        { "textColour", &TextEditorStyle::textColour, 0xffdbd7d7 },
        { "highlightColour", &TextEditorStyle::highlightColour, 0xffff9387 },
        { "backgroundColour", &TextEditorStyle::backgroundColour, 0xff141414 },
        { "outlineColour", &TextEditorStyle::outlineColour, 0xff424140 },
        { "focusedOutlineColour", &TextEditorStyle::focusedOutlineColour, 0xffe07f75 },
        { "shadowColour", &TextEditorStyle::shadowColour, 0xff141414 },
    };
    for (const auto& c : colours)
        EXPECT_EQ ((s.*c.member).getARGB(), c.argb) << c.name;

    // Font equality is checked first, then the typeface pointer and the height separately, so a
    // failure shows which of the two drifted.
    EXPECT_EQ (s.font, makeFont (typeCode).font);
    EXPECT_EQ (s.font.getTypefacePtr(), getTypeface (FontFamily::Mono, FontWeight::Regular));
    EXPECT_EQ (s.font.getHeight(), 13.0f);
    // Justification is compared by its raw flag bits from juce::Justification::getFlags. Any
    // change to the alignment the builder chooses fails here.
    EXPECT_EQ (s.justification.getFlags(), 33);
    EXPECT_EQ (s.backgroundOpacity, 0.4f);
    EXPECT_EQ (s.highlightOpacity, 0.3f);
    EXPECT_EQ (s.outlineOpacity, 0.7f);
    EXPECT_EQ (s.focusedOutlineOpacity, 0.9f);
    EXPECT_EQ (s.shadowOpacity, 0.5f);
    EXPECT_EQ (s.leftIndent, 8);
    EXPECT_EQ (s.topIndent, 4);
    EXPECT_FALSE (s.multiLine);
    EXPECT_FALSE (s.readOnly);
}

// The popup menu font comes from the typeMenu entry. Its highlighted background has alpha 0x99,
// the byte OpacityRule expects for 0.6, over the darkest ramp step.
TEST (StyleBuilders, PopupMenus)
{
    const auto s = makePopupMenuStyle();

    EXPECT_EQ (s.font, makeFont (typeMenu).font);
    // EXPECT_FLOAT_EQ allows a few units in the last place, because the menu height is a
    // non-integer value.
    EXPECT_FLOAT_EQ (s.font.getHeight(), 16.05f);
    EXPECT_EQ (s.backgroundColour.getARGB(), 0xff242323);
    EXPECT_EQ (s.textColour.getARGB(), 0xffb2afaf);
    EXPECT_EQ (s.highlightedTextColour.getARGB(), 0xffe6877c);
    EXPECT_EQ (s.highlightedBackgroundColour.getARGB(), 0x99141414);
}

TEST (StyleBuilders, CurveView)
{
    const auto s = makeVisualiserStyle();
    const struct
    {
        const char* name;
        juce::Colour WaveformVisualizerStyle::*member;
        juce::uint32 argb;
    } colours[] = {
        { "backgroundColour", &WaveformVisualizerStyle::backgroundColour, 0xff141414 },
        { "curveColour", &WaveformVisualizerStyle::curveColour, 0xffe6877c },
        { "levelColour", &WaveformVisualizerStyle::levelColour, 0xfffcada4 },
        { "levelPeakColour", &WaveformVisualizerStyle::levelPeakColour, 0xffdbd7d7 },
        { "gridColour", &WaveformVisualizerStyle::gridColour, 0xff524f4e },
        { "crosshairColour", &WaveformVisualizerStyle::crosshairColour, 0xfffc9286 },
        { "anchorFillColour", &WaveformVisualizerStyle::anchorFillColour, 0xffdbd7d7 },
        { "anchorOutlineColour", &WaveformVisualizerStyle::anchorOutlineColour, 0xff141414 },
        { "anchorHighlightColour", &WaveformVisualizerStyle::anchorHighlightColour, 0xffe6877c },
        { "snapLineColour", &WaveformVisualizerStyle::snapLineColour, 0xff524f4e },
        { "snapCentreLineColour", &WaveformVisualizerStyle::snapCentreLineColour, 0xff524f4e },
        { "snapBorderLineColour", &WaveformVisualizerStyle::snapBorderLineColour, 0xff524f4e },
        { "selectionFillColour", &WaveformVisualizerStyle::selectionFillColour, 0x1affffff },
        { "selectionOutlineColour", &WaveformVisualizerStyle::selectionOutlineColour, 0x80ffffff },
    };
    for (const auto& c : colours)
        EXPECT_EQ ((s.*c.member).getARGB(), c.argb) << c.name;

    // Second member-pointer table, for float fields, so sizes and opacities get the same per-field
    // failure message as the colours.
    const struct
    {
        const char* name;
        float WaveformVisualizerStyle::*member;
        float value;
    } floats[] = {
        { "curveThickness", &WaveformVisualizerStyle::curveThickness, 2.0f },
        { "glowWidthFactor", &WaveformVisualizerStyle::glowWidthFactor, 2.0f },
        { "glowOpacity", &WaveformVisualizerStyle::glowOpacity, 0.3f },
        { "gridThickness", &WaveformVisualizerStyle::gridThickness, 1.0f },
        { "crosshairThickness", &WaveformVisualizerStyle::crosshairThickness, 1.0f },
        { "paddingLeft", &WaveformVisualizerStyle::paddingLeft, 8.0f },
        { "paddingRight", &WaveformVisualizerStyle::paddingRight, 8.0f },
        { "paddingTop", &WaveformVisualizerStyle::paddingTop, 8.0f },
        { "paddingBottom", &WaveformVisualizerStyle::paddingBottom, 8.0f },
        { "anchorRadius", &WaveformVisualizerStyle::anchorRadius, 4.6875f },
        { "anchorOutlineThickness", &WaveformVisualizerStyle::anchorOutlineThickness, 1.5f },
        { "anchorHitRadius", &WaveformVisualizerStyle::anchorHitRadius, 7.0f },
        { "anchorHighlightOpacity", &WaveformVisualizerStyle::anchorHighlightOpacity, 1.0f },
        { "anchorHighlightRadius", &WaveformVisualizerStyle::anchorHighlightRadius, 7.03125f },
        { "snapLineOpacity", &WaveformVisualizerStyle::snapLineOpacity, 0.6f },
        { "snapCentreLineOpacity", &WaveformVisualizerStyle::snapCentreLineOpacity, 1.0f },
        { "snapBorderLineOpacity", &WaveformVisualizerStyle::snapBorderLineOpacity, 1.0f },
        { "backgroundCornerRadius", &WaveformVisualizerStyle::backgroundCornerRadius, 0.0f },
    };
    // Exact equality works here because every value in the table is exact in binary floating
    // point, for example 4.6875 = 75/16 and 7.03125 = 225/32.
    for (const auto& f : floats)
        EXPECT_EQ (s.*f.member, f.value) << f.name;

    EXPECT_FALSE (s.glowEnabled);
    EXPECT_FALSE (s.showGrid) << "the 8-division grid is off";
    // gridDivisions is pinned even though showGrid is false, so the value stays as expected for
    // when the grid is switched on.
    EXPECT_EQ (s.gridDivisions, 8);
    EXPECT_FALSE (s.showCrosshair);
    EXPECT_TRUE (s.showSnapGrid) << "the snapping grid is on";
}

} // namespace
