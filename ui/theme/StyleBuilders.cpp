/*
 * Builds each widget style record from the shared theme accessors. Every function fills a fresh
 * record by value from themeColours, the token tables or the type scale, and any field it does not
 * set keeps the record's own default. The two icon-button builders start from makeIconButtonStyle
 * with a button variant, then override outline, padding and icon size; the others fill their
 * records directly. The builders hold no state, and the token lookups return the same constants on
 * every call.
 */
#include "ui/theme/StyleBuilders.h"

#include "ui/theme/ColourRules.h"
#include "ui/theme/ThemeTokens.h"
#include "ui/theme/TypeScale.h"

namespace ui_core
{
// Only hover and press show a fill, because the resting background is always transparent while
// hover and pressed take the variant's colours and opacities. Pressed icon, disabled icon and
// focus colours come from the theme whatever the caller passes. toggledOutlineColour, padding and
// iconSize stay at IconButtonStyle's defaults for the callers to override.
IconButtonStyle makeIconButtonStyle (const ButtonVariant& variant, juce::Colour normalIcon, juce::Colour hoverIcon, juce::Colour toggledIcon)
{
    const auto& theme = themeColours();

    IconButtonStyle style;
    style.normalIconColour = normalIcon;
    style.hoverIconColour = hoverIcon;
    style.pressedIconColour = theme.iconPressed;
    style.disabledIconColour = theme.iconDisabled;
    style.backgroundColour = juce::Colours::transparentBlack;
    style.hoverBackgroundColour = variant.backgroundHover;
    style.pressedBackgroundColour = variant.backgroundPressed;
    style.focusOutlineColour = theme.focusRing;
    style.toggledIconColour = toggledIcon;
    style.hoverBackgroundOpacity = variant.hoverOpacity;
    style.pressedBackgroundOpacity = variant.pressedOpacity;
    style.cornerRadius = controlTokens().controlCornerRadius;
    // The focus outline colour is set but switched off here, and neither button builder below
    // turns it back on.
    style.showFocusOutline = false;
    return style;
}

IconButtonStyle makeModeButtonStyle()
{
    const auto& theme = themeColours();
    const auto modeIcon = controlTokens().modeIconColour;

    // Normal and toggled icons share the mode icon colour, so toggling does not change the icon;
    // the outline set next is what marks a toggled mode button, while hover switches the icon to
    // the selected colour.
    auto style = makeIconButtonStyle (buttonTokens().accent, modeIcon, theme.iconSelected, modeIcon);
    style.toggledOutlineColour = theme.focusRing;
    style.padding = 4;
    style.iconSize = 22;
    return style;
}

IconButtonStyle makeOptionButtonStyle()
{
    const auto& theme = themeColours();

    // Normal and hover icons are both theme.icon, so hover shows only as the neutral variant's
    // background at its 0.6 hover opacity. Toggling swaps the icon to the selected colour, with
    // the transparent outline below keeping it unframed.
    auto style = makeIconButtonStyle (buttonTokens().neutral, theme.icon, theme.icon, theme.iconSelected);
    style.toggledOutlineColour = juce::Colours::transparentBlack;
    style.padding = 2;
    style.iconSize = 20;
    return style;
}

VerticalSliderStyle makeHarmonicSliderStyle()
{
    const auto& theme = themeColours();

    VerticalSliderStyle style;
    style.outlineColour = theme.controlOutline;
    style.outlineHoverColour = theme.controlOutlineHover;
    style.outlineDragColour = theme.controlOutlineActive;
    style.outlineDisabledColour = theme.border;
    // Fill opacity rises with interaction, 0.3 at rest, 0.5 on hover and 0.7 while dragging, over
    // accent colours that also step per state; the disabled fill is the border colour at 0.2.
    style.fillColour = withOpacity (theme.accent, 0.3f);
    style.fillHoverColour = withOpacity (theme.accentHover, 0.5f);
    style.fillDragColour = withOpacity (theme.accentPressed, 0.7f);
    style.fillDisabledColour = withOpacity (theme.border, 0.2f);
    style.trackColour = withOpacity (theme.trackBackground, 0.3f);
    style.focusColour = theme.controlFocus;
    style.outlineThickness = 1.0f;
    style.inset = 1;
    style.labelColour = theme.mutedText;
    style.labelHoverColour = theme.secondaryText;
    style.labelDragColour = theme.accentTextBright;
    return style;
}

TextEditorStyle makeTextEditorStyle()
{
    const auto& text = textColours();

    TextEditorStyle style;
    // Only the font member of makeFont's result is kept, so its scaled lineHeight is dropped here.
    style.font = makeFont (typeCode).font;
    style.justification = juce::Justification::centredLeft;
    style.textColour = text.textPrimary;
    style.highlightColour = text.textAccentBright;
    // The background is the inverse text colour drawn at opacityTokens()[6], which is 0.4 as the
    // table stands. The table is read by position, so this takes whatever sits at index 6.
    style.backgroundColour = text.textInverse;
    style.outlineColour = text.textDisabled;
    style.focusedOutlineColour = text.textAccent;
    style.shadowColour = text.textOnAccent;
    style.backgroundOpacity = opacityTokens()[6];
    style.highlightOpacity = 0.3f;
    style.outlineOpacity = 0.7f;
    // A focused outline opacity of 0.9 differs from TextEditorStyle's 0.8 default; the other
    // opacities and the indents repeat the defaults.
    style.focusedOutlineOpacity = 0.9f;
    style.shadowOpacity = 0.5f;
    style.leftIndent = 8;
    style.topIndent = 4;
    return style;
}

PopupMenuStyle makePopupMenuStyle()
{
    const auto& theme = themeColours();

    PopupMenuStyle style;
    style.font = makeFont (typeMenu).font;
    style.backgroundColour = theme.popupBackground;
    style.textColour = theme.secondaryText;
    style.highlightedTextColour = theme.accentText;
    // The highlighted row is the inverse text colour at opacityTokens()[1], which is 0.6 as the
    // table stands.
    style.highlightedBackgroundColour = withOpacity (textColours().textInverse, opacityTokens()[1]);
    return style;
}

WaveformVisualizerStyle makeVisualiserStyle()
{
    const auto& theme = themeColours();
    const auto& tokens = visualiserTokens();
    // sizeTokens()[6] is 8, so all four plot paddings below are 8 pixels.
    const float plotPadding = static_cast<float> (sizeTokens()[6]);
    // Anchors are drawn at 1.25 times the token radius, 3.75 × 1.25 = 4.6875. The highlight radius
    // below is 1.5 times that, about 7.03, just over the 7-pixel hit radius.
    const float anchorRadius = tokens.anchorRadius * 1.25f;

    WaveformVisualizerStyle style;
    style.backgroundColour = theme.canvasBackground;
    style.curveColour = tokens.curveColour;
    style.curveThickness = tokens.curveThickness;
    // These themeColour calls repeat the arguments of ramp entries in ThemeTokens.cpp: 0.35, 0.99
    // and 0.02, 0.86 here, and 0.02, 0.08 for the anchor outline. They do not read a token, so
    // editing the ramp does not move these colours.
    style.levelColour = themeColour (0.35f, 0.99f);
    style.levelPeakColour = themeColour (0.02f, 0.86f);
    style.gridColour = tokens.gridColour;
    style.gridThickness = tokens.gridThickness;
    // The plain grid is hidden and the snap grid shown; gridDivisions is still set while the grid
    // is off.
    style.showGrid = false;
    style.gridDivisions = 8;
    style.crosshairColour = tokens.crosshairColour;
    style.crosshairThickness = 1.0f;
    style.showCrosshair = false;
    style.paddingLeft = plotPadding;
    style.paddingRight = plotPadding;
    style.paddingTop = plotPadding;
    style.paddingBottom = plotPadding;
    style.anchorFillColour = themeColour (0.02f, 0.86f);
    style.anchorOutlineColour = themeColour (0.02f, 0.08f);
    style.anchorRadius = anchorRadius;
    style.anchorOutlineThickness = tokens.anchorOutlineThickness;
    style.anchorHitRadius = 7.0f;
    style.anchorHighlightColour = theme.accent;
    style.anchorHighlightOpacity = 1.0f;
    style.anchorHighlightRadius = anchorRadius * 1.5f;
    style.showSnapGrid = true;
    style.snapLineColour = tokens.snapLineColour;
    style.snapLineOpacity = tokens.snapLineOpacity;
    style.snapCentreLineColour = tokens.snapCentreLineColour;
    style.snapCentreLineOpacity = tokens.snapCentreLineOpacity;
    style.snapBorderLineColour = tokens.snapBorderLineColour;
    style.snapBorderLineOpacity = tokens.snapBorderLineOpacity;
    // Literal colour values, equal to WaveformVisualizerStyle's defaults for these two fields.
    style.selectionFillColour = juce::Colour (0x1affffffu);
    style.selectionOutlineColour = juce::Colour (0x80ffffffu);
    style.backgroundCornerRadius = 0.0f;
    return style;
}

} // namespace ui_core
