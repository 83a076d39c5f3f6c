/*
 * Builds the theme's constant tables from two colour ramps. A Ramps record computes each ramp
 * colour once through themeColour, and every accessor copies ramp entries into its own
 * function-local static on its first call. Because these statics are local to functions, the ramps
 * are always built before any table that reads them, whatever the order of first calls, and C++
 * makes that first initialisation safe across threads. Several roles point at one ramp entry, so
 * changing an entry moves every role that uses it.
 */
#include "ui/theme/ThemeTokens.h"

#include "ui/theme/ColourRules.h"

namespace ui_core
{
namespace
{
    /** The two ramps every theme colour is taken from. */
    struct Ramps
    {
        juce::Colour neutral08 = themeColour (0.02f, 0.08f);
        juce::Colour neutral14 = themeColour (0.02f, 0.14f);
        juce::Colour neutral20 = themeColour (0.03f, 0.20f);
        juce::Colour neutral26 = themeColour (0.03f, 0.26f);
        juce::Colour neutral32 = themeColour (0.04f, 0.32f);
        juce::Colour neutral42 = themeColour (0.04f, 0.42f);
        juce::Colour neutral54 = themeColour (0.03f, 0.54f);
        juce::Colour neutral70 = themeColour (0.02f, 0.70f);
        juce::Colour neutral86 = themeColour (0.02f, 0.86f);
        juce::Colour accent88 = themeColour (0.48f, 0.88f);
        juce::Colour accent90 = themeColour (0.46f, 0.90f);
        juce::Colour accent98 = themeColour (0.37f, 0.98f);
        juce::Colour accent99 = themeColour (0.47f, 0.99f);
        juce::Colour accent99Light = themeColour (0.35f, 0.99f);
        juce::Colour accent100 = themeColour (0.47f, 1.00f);
    };

    const Ramps& ramps()
    {
        static const Ramps r;
        return r;
    }
} // namespace

const ThemeColours& themeColours()
{
    static const ThemeColours colours = []
    {
        const auto& r = ramps();
        ThemeColours c;
        // Roles share entries: panelBackground and popupBackground are both neutral14, and accent,
        // accentText and controlOutline are all accent90. Retuning one of them alone means
        // pointing it at a different entry.
        c.background = r.neutral20;
        c.panelBackground = r.neutral14;
        c.trackBackground = r.neutral26;
        c.raisedSurface = r.neutral32;
        c.popupBackground = r.neutral14;
        c.canvasBackground = r.neutral08;
        c.accentText = r.accent90;
        c.secondaryText = r.neutral70;
        c.accentTextBright = r.accent98;
        c.mutedText = r.neutral42;
        c.border = r.neutral32;
        c.subtleBorder = r.neutral26;
        c.toolbarBorder = r.neutral20;
        c.divider = r.neutral32;
        c.focusRing = r.accent88;
        c.controlOutline = r.accent90;
        c.controlOutlineHover = r.accent99;
        c.controlOutlineActive = r.accent99Light;
        c.controlFocus = r.accent88;
        c.accent = r.accent90;
        c.accentHover = r.accent99;
        c.accentPressed = r.accent88;
        c.iconSelected = r.accent90;
        c.icon = r.neutral70;
        c.iconPressed = r.neutral14;
        c.iconDisabled = r.neutral32;
        return c;
    }();
    return colours;
}

const ButtonTokens& buttonTokens()
{
    static const ButtonTokens tokens = []
    {
        const auto& r = ramps();
        ButtonTokens t;
        // Positional initialisation follows ButtonVariant's member order: the five colours, then
        // the hover, pressed, selected, selected-hover and selected-pressed opacities, then corner
        // radius, paddingX, paddingY, height and minWidth. Reordering ButtonVariant's members
        // silently reassigns these values.
        t.accent = { r.accent90, r.accent99, r.accent88, r.neutral08, r.neutral08, 0.2f, 0.3f, 0.1f, 0.2f, 0.25f, 8.0f, 16, 8, 32, 72 };
        t.neutral = { r.neutral32, r.neutral32, r.neutral32, r.neutral70, r.neutral70, 0.6f, 0.6f, 0.4f, 0.6f, 0.6f, 8.0f, 16, 8, 32, 72 };
        // Ghost has a zero hover opacity and no padding, so only pressing or selection shows its
        // background.
        t.ghost = { r.neutral32, r.neutral32, r.neutral32, r.neutral70, r.neutral70, 0.0f, 0.3f, 0.1f, 0.2f, 0.25f, 8.0f, 0, 0, 32, 72 };
        return t;
    }();
    return tokens;
}

const VisualiserTokens& visualiserTokens()
{
    static const VisualiserTokens tokens = []
    {
        const auto& r = ramps();
        VisualiserTokens t;
        t.curveColour = r.accent90;
        t.gridColour = r.neutral32;
        t.crosshairColour = r.accent99;
        t.snapLineColour = r.neutral32;
        t.snapCentreLineColour = r.neutral32;
        t.snapBorderLineColour = r.neutral32;
        t.snapLineOpacity = 0.6f;
        t.snapCentreLineOpacity = 1.0f;
        t.snapBorderLineOpacity = 1.0f;
        t.curveThickness = 2.0f;
        t.gridThickness = 1.0f;
        t.anchorRadius = 3.75f;
        t.anchorOutlineThickness = 1.5f;
        return t;
    }();
    return tokens;
}

const OpacityTokens& opacityTokens()
{
    // The 28 opacities are read by index only; StyleBuilders.cpp reads index 1 (0.6) and index 6
    // (0.4). Inserting or removing an entry shifts what those readers get.
    static const OpacityTokens tokens { 0.4f, 0.6f, 0.8f, 0.4f, 0.6f, 0.8f, 0.4f, 0.6f, 0.6f, 0.4f, 0.6f, 0.6f, 0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.25f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.8f, 0.6f, 0.4f };
    return tokens;
}

const SpacingScale& spacingScale()
{
    static const SpacingScale scale { 0.0f, 2.0f, 4.0f, 6.0f, 8.0f, 8.0f, 10.0f, 12.0f };
    return scale;
}

const SizeTokens& sizeTokens()
{
    // Index 6 is 8, the curve view's plot padding.
    static const SizeTokens sizes { 6, 16, 8, 0, 2, 4, 8, 12 };
    return sizes;
}

const ControlTokens& controlTokens()
{
    // Sets the mode icon colour to accent99 and gives every icon button built by
    // makeIconButtonStyle an 8-pixel corner radius.
    static const ControlTokens tokens { ramps().accent99, 8.0f };
    return tokens;
}

const TextColours& textColours()
{
    static const TextColours colours = []
    {
        const auto& r = ramps();
        // Positional in TextColours order: textInverse neutral08, textPrimary neutral86,
        // textSecondary neutral54, textDisabled neutral26, textAccent accent88, textAccentBright
        // accent100 and textOnAccent neutral08. Inverse and on-accent share one entry.
        return TextColours { r.neutral08, r.neutral86, r.neutral54, r.neutral26, r.accent88, r.accent100, r.neutral08 };
    }();
    return colours;
}

} // namespace ui_core
