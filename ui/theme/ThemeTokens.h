#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace ui_core
{

/** The editor's semantic palette. Read by the style builders and the editor's panels, never by widgets. */
struct ThemeColours
{
    juce::Colour background;
    juce::Colour panelBackground;
    juce::Colour trackBackground;
    juce::Colour raisedSurface;
    juce::Colour popupBackground;
    juce::Colour canvasBackground;
    juce::Colour accentText;
    juce::Colour secondaryText;
    juce::Colour accentTextBright;
    juce::Colour mutedText;
    juce::Colour border;
    juce::Colour subtleBorder;
    juce::Colour toolbarBorder;
    juce::Colour divider;
    juce::Colour focusRing;
    juce::Colour controlOutline;
    juce::Colour controlOutlineHover;
    juce::Colour controlOutlineActive;
    juce::Colour controlFocus;
    juce::Colour accent;
    juce::Colour accentHover;
    juce::Colour accentPressed;
    juce::Colour iconSelected;
    juce::Colour icon;
    juce::Colour iconPressed;
    juce::Colour iconDisabled;
};

/** One button look: colours, the background opacities of its interaction states, radius and sizes. */
struct ButtonVariant
{
    juce::Colour background;
    juce::Colour backgroundHover;
    juce::Colour backgroundPressed;
    juce::Colour foreground;
    juce::Colour foregroundHover;
    float hoverOpacity = 0.0f;
    float pressedOpacity = 0.0f;
    float selectedOpacity = 0.0f;
    float selectedHoverOpacity = 0.0f;
    float selectedPressedOpacity = 0.0f;
    float cornerRadius = 8.0f;
    int paddingX = 0;
    int paddingY = 0;
    int height = 32;
    int minWidth = 72;
};

/** The three button looks: accent (mode buttons), neutral (option and preset buttons), ghost. */
struct ButtonTokens
{
    ButtonVariant accent;
    ButtonVariant neutral;
    ButtonVariant ghost;
};

/** Colours and sizes of the curve view, read by its style builder. */
struct VisualiserTokens
{
    juce::Colour curveColour;
    juce::Colour gridColour;
    juce::Colour crosshairColour;
    juce::Colour snapLineColour;
    juce::Colour snapCentreLineColour;
    juce::Colour snapBorderLineColour;
    float snapLineOpacity = 0.0f;
    float snapCentreLineOpacity = 0.0f;
    float snapBorderLineOpacity = 0.0f;
    float curveThickness = 0.0f;
    float gridThickness = 0.0f;
    float anchorRadius = 0.0f;
    float anchorOutlineThickness = 0.0f;
};

/** The icon colour of the mode buttons and the corner radius of the icon buttons. */
struct ControlTokens
{
    juce::Colour modeIconColour;
    float controlCornerRadius = 0.0f;
};

/** The text colours, in their fixed order. */
struct TextColours
{
    juce::Colour textInverse;
    juce::Colour textPrimary;
    juce::Colour textSecondary;
    juce::Colour textDisabled;
    juce::Colour textAccent;
    juce::Colour textAccentBright;
    juce::Colour textOnAccent;
};

/** Opacities read by position. */
using OpacityTokens = std::array<float, 28>;
/** Spacings read by position. */
using SpacingScale = std::array<float, 8>;
/** Insets and gaps read by position. */
using SizeTokens = std::array<int, 8>;

// Each accessor returns its own constant, built on first use (from any thread) and never changed.
const ThemeColours& themeColours();
const ButtonTokens& buttonTokens();
const VisualiserTokens& visualiserTokens();
const OpacityTokens& opacityTokens();
const SpacingScale& spacingScale();
const SizeTokens& sizeTokens();
const ControlTokens& controlTokens();
const TextColours& textColours();

} // namespace ui_core
