/*
 * Paints one fitted line of text over an optional background, with an optional keyboard-focus
 * outline, inside the bounds inset by the padding. The text area is recomputed on resize and on
 * style change. getIdealHeight gives a height from the font, the padding and the minimum height.
 */
#include "ui/widgets/TextLabel.h"

#include <cmath>

namespace ui_core
{

TextLabel::TextLabel (juce::String labelText)
    : text (std::move (labelText))
{
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (false);
}

void TextLabel::setStyle (const Style& newStyle)
{
    if (newStyle == style)
        return;

    style = newStyle;
    updateTextArea();
    repaint();
}

int TextLabel::getIdealHeight() const
{
    const auto needed = style.font.getHeight() + 2.0f * static_cast<float> (style.paddingY);
    // Example: a 14-point font with paddingY 3 needs 20, and minHeight 24 raises that to 24. A
    // 14.5 font with no padding rounds up to 15.
    return static_cast<int> (std::ceil (juce::jmax (static_cast<float> (style.minHeight), needed)));
}

void TextLabel::resized()
{
    updateTextArea();
}

void TextLabel::updateTextArea()
{
    textArea = getLocalBounds().reduced (style.paddingX, style.paddingY);
}

void TextLabel::focusGained (FocusChangeType)
{
    // Focus changes repaint only when the outline is shown.
    if (style.showFocusOutline)
        repaint();
}

void TextLabel::focusLost (FocusChangeType)
{
    if (style.showFocusOutline)
        repaint();
}

void TextLabel::paint (juce::Graphics& g)
{
    // A fully transparent background is not drawn at all.
    if (style.backgroundColour.getAlpha() != 0)
    {
        g.setColour (style.backgroundColour);
        g.fillRect (getLocalBounds());
    }

    // The outline is stroked inside the bounds, so none of it is clipped away.
    if (style.showFocusOutline && hasKeyboardFocus (false))
    {
        g.setColour (style.focusOutlineColour);
        g.drawRect (getLocalBounds().toFloat().reduced (style.focusOutlineThickness / 2.0f), style.focusOutlineThickness);
    }

    // Until the first resize or style change the cached area is empty, so the inset is computed
    // here.
    const auto area = textArea.isEmpty() ? getLocalBounds().reduced (style.paddingX, style.paddingY) : textArea;
    // A disabled label uses disabledTextColour.
    g.setColour (isEnabled() ? style.textColour : style.disabledTextColour);
    g.setFont (style.font);
    g.drawFittedText (style.uppercase ? text.toUpperCase() : text, area, style.justification, 1, 1.0f);
}

} // namespace ui_core
