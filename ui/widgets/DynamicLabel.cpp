/*
 * Draws one line of text in the style's font, switching to the highlight colour when flagged. Each
 * setter repaints only when its value actually changes.
 */
#include "ui/widgets/DynamicLabel.h"

namespace ui_core
{

DynamicLabel::DynamicLabel() = default;

void DynamicLabel::setText (const juce::String& newText)
{
    if (newText == text)
        return;

    text = newText;
    repaint();
}

void DynamicLabel::setHighlighted (bool shouldBeHighlighted)
{
    if (highlighted == shouldBeHighlighted)
        return;

    highlighted = shouldBeHighlighted;
    repaint();
}

void DynamicLabel::setStyle (const Style& newStyle)
{
    if (newStyle == style)
        return;

    style = newStyle;
    repaint();
}

void DynamicLabel::paint (juce::Graphics& g)
{
    g.setColour (highlighted ? style.highlightColour : style.textColour);
    g.setFont (style.font);
    // The final true makes drawText end over-long text with an ellipsis rather than run past the
    // bounds.
    g.drawText (text, getLocalBounds(), style.justification, true);
}

} // namespace ui_core
