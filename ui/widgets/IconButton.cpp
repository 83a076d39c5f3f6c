/*
 * Draws an SVG icon on a rounded background that follows the button state. setIcon parses the SVG
 * into a source drawable and setStyle changes the colours; both rebuild one tinted copy per state
 * and fit the copies into the icon square, which resized also redoes. paintButton picks one copy
 * by state and adds the focus and toggle outlines.
 */
#include "ui/widgets/IconButton.h"

#include "ui/theme/ColourRules.h"
#include "ui/widgets/SvgDrawable.h"

namespace ui_core
{

IconButton::IconButton (const juce::String& name)
    : juce::Button (name)
{
    // The focus outline in paintButton can only appear because the button takes keyboard focus.
    setWantsKeyboardFocus (true);
}

IconButton::~IconButton() = default;

void IconButton::setIcon (const char* svgText)
{
    source = parseSvg (svgText);
    rebuildTintedIcons();
    repaint();
}

void IconButton::setStyle (const Style& newStyle)
{
    if (newStyle == style)
        return;

    style = newStyle;
    rebuildTintedIcons();
    repaint();
}

void IconButton::rebuildTintedIcons()
{
    normal = tintedCopy (source.get(), style.normalIconColour);
    hover = tintedCopy (source.get(), style.hoverIconColour);
    pressed = tintedCopy (source.get(), style.pressedIconColour);
    disabled = tintedCopy (source.get(), style.disabledIconColour);
    toggled = tintedCopy (source.get(), style.toggledIconColour);
    layoutIcons();
}

void IconButton::resized()
{
    layoutIcons();
}

void IconButton::layoutIcons()
{
    // With no normal icon, or an icon size of 0 or less, no copy is placed.
    if (normal == nullptr || style.iconSize <= 0)
        return;

    const auto side = static_cast<float> (style.iconSize);
    const auto square = juce::Rectangle<float> (side, side).withPosition (centredSquareOrigin (getLocalBounds(), style.padding, style.iconSize));

    for (auto* icon : { normal.get(), hover.get(), pressed.get(), disabled.get(), toggled.get() })
        if (icon != nullptr)
            icon->setTransformToFit (square, juce::RectanglePlacement::centred);
}

const juce::Drawable* IconButton::iconForState (bool isMouseOver, bool isDown) const
{
    // Precedence is disabled, then toggled (falling back to the hover copy when there is no
    // toggled one), then pressed, then hover, then normal.
    if (! isEnabled())
        return disabled.get();

    if (getToggleState())
        return toggled != nullptr ? toggled.get() : hover.get();

    if (isDown)
        return pressed.get();

    return isMouseOver ? hover.get() : normal.get();
}

void IconButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isDown)
{
    const auto bounds = getLocalBounds().toFloat();

    auto background = juce::Colours::transparentBlack;
    // A disabled button gets no background. In the normal state backgroundColour is used as it is,
    // while the hover and pressed colours take their own opacities.
    if (isEnabled())
    {
        if (isDown)
            background = withOpacity (style.pressedBackgroundColour, style.pressedBackgroundOpacity);
        else if (isMouseOver)
            background = withOpacity (style.hoverBackgroundColour, style.hoverBackgroundOpacity);
        else
            background = style.backgroundColour;
    }
    g.setColour (background);
    g.fillRoundedRectangle (bounds, style.cornerRadius);

    if (const auto* icon = iconForState (isMouseOver, isDown))
        icon->draw (g, 1.0f);

    // Inset by half a pixel so the 1-pixel outline stays inside the bounds.
    const auto outline = bounds.reduced (0.5f);

    if (style.showFocusOutline && hasKeyboardFocus (true))
    {
        g.setColour (style.focusOutlineColour);
        g.drawRoundedRectangle (outline, style.cornerRadius, 1.0f);
    }

    // Drawn after the focus outline, so the toggled colour shows where both apply.
    if (getToggleState())
    {
        g.setColour (style.toggledOutlineColour);
        g.drawRoundedRectangle (outline, style.cornerRadius, 1.0f);
    }
}

} // namespace ui_core
