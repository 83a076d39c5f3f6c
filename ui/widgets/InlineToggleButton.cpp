/*
 * Paints a toggle as a rounded cell with its label on the top row and a coloured dot centred in
 * the bottom row. The background and dot colours follow the toggle state, and a hover fill and
 * outline follow the button's own hovered flag.
 */
#include "ui/widgets/InlineToggleButton.h"

#include "ui/theme/ColourRules.h"
#include "ui/widgets/TwoRowLayout.h"

namespace ui_core
{

InlineToggleButton::InlineToggleButton (const juce::String& label)
    : juce::ToggleButton (label)
{
    // A click flips the toggle state, which paintButton reads to pick its colours.
    setClickingTogglesState (true);
}

void InlineToggleButton::setStyle (const Style& newStyle)
{
    if (newStyle == style)
        return;

    style = newStyle;
    repaint();
}

void InlineToggleButton::paintButton (juce::Graphics& g, bool, bool)
{
    const bool on = getToggleState();
    const auto bounds = getLocalBounds().toFloat();

    g.setColour (on ? style.backgroundOnColour : style.backgroundOffColour);
    g.fillRoundedRectangle (bounds, style.cornerRadius);

    // The hover layer goes over the state background. The mouse-over flag that Button passes in is
    // ignored in favour of this one.
    if (hovered)
    {
        g.setColour (withOpacity (style.hoverFillColour, style.hoverFillOpacity));
        g.fillRoundedRectangle (bounds, style.cornerRadius);
        g.setColour (withOpacity (style.hoverOutlineColour, style.hoverOutlineOpacity));
        g.drawRoundedRectangle (bounds, style.cornerRadius, style.hoverOutlineThickness);
    }

    const auto rows = splitIntoTwoRows (getWidth(), getHeight(), style.paddingX, style.paddingY, style.gap);

    g.setColour (style.labelColour);
    g.setFont (style.font);
    g.drawText (getButtonText(), rows.top, juce::Justification::centred, true);

    const auto dotRow = rows.bottom.toFloat();
    const auto d = style.dotDiameter;
    g.setColour (on ? style.dotOnColour : style.dotOffColour);
    g.fillEllipse (dotRow.getCentreX() - d / 2.0f, dotRow.getCentreY() - d / 2.0f, d, d);
}

void InlineToggleButton::mouseEnter (const juce::MouseEvent& e)
{
    // The base handler runs first so Button keeps its own mouse state.
    juce::ToggleButton::mouseEnter (e);
    setHovered (true);
}

void InlineToggleButton::mouseExit (const juce::MouseEvent& e)
{
    juce::ToggleButton::mouseExit (e);
    setHovered (false);
}

void InlineToggleButton::setHovered (bool shouldBeHovered)
{
    if (hovered == shouldBeHovered)
        return;

    hovered = shouldBeHovered;
    repaint();
}

} // namespace ui_core
