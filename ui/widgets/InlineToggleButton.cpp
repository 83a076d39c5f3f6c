#include "ui/widgets/InlineToggleButton.h"

#include "ui/theme/ColourRules.h"

namespace ui_core
{
namespace
{
    struct Rows
    {
        juce::Rectangle<int> text, dot;
    };

    // The text row takes half of the inner height less the gap (rounded towards zero), the dot row the rest.
    Rows rowsOf (juce::Rectangle<int> bounds, int paddingX, int paddingY, int gap)
    {
        const int innerWidth = juce::jmax (0, bounds.getWidth() - 2 * paddingX);
        const int innerHeight = juce::jmax (0, bounds.getHeight() - 2 * paddingY);
        const int textHeight = juce::jmax (0, juce::jmin (innerHeight, (innerHeight - gap) / 2));
        const int effectiveGap = juce::jmin (innerHeight - textHeight, gap);
        const int dotTop = paddingY + textHeight + effectiveGap;

        return { { paddingX, paddingY, innerWidth, textHeight },
                 { paddingX, dotTop, innerWidth, innerHeight - textHeight - effectiveGap } };
    }
} // namespace

InlineToggleButton::InlineToggleButton (const juce::String& label)
    : juce::ToggleButton (label)
{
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

    if (hovered)
    {
        g.setColour (withOpacity (style.hoverFillColour, style.hoverFillOpacity));
        g.fillRoundedRectangle (bounds, style.cornerRadius);
        g.setColour (withOpacity (style.hoverOutlineColour, style.hoverOutlineOpacity));
        g.drawRoundedRectangle (bounds, style.cornerRadius, style.hoverOutlineThickness);
    }

    const auto rows = rowsOf (getLocalBounds(), style.paddingX, style.paddingY, style.gap);

    g.setColour (style.labelColour);
    g.setFont (style.font);
    g.drawText (getButtonText(), rows.text, juce::Justification::centred, true);

    const auto dotRow = rows.dot.toFloat();
    const auto d = style.dotDiameter;
    g.setColour (on ? style.dotOnColour : style.dotOffColour);
    g.fillEllipse (dotRow.getCentreX() - d / 2.0f, dotRow.getCentreY() - d / 2.0f, d, d);
}

void InlineToggleButton::mouseEnter (const juce::MouseEvent& e)
{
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
