/*
 * Paints a button as a rounded background, one fitted line of text and a one-pixel rounded border.
 * Each colour is chosen from the style by the enabled, toggled, pressed and hover states. The text
 * area is the local bounds inset by the padding, recomputed on resize and on text or style
 * changes. paintButton computes the area itself while the cached one is still empty.
 */
#include "ui/widgets/TextButton.h"

#include "ui/theme/ColourRules.h"

namespace ui_core
{

TextButton::TextButton (const juce::String& name)
    : juce::Button (name)
{
    setWantsKeyboardFocus (true);
}

void TextButton::setText (const juce::String& newText)
{
    if (newText == text)
        return;

    text = newText;
    updateTextArea();
    repaint();
}

void TextButton::setStyle (const Style& newStyle)
{
    if (newStyle == style)
        return;

    style = newStyle;
    updateTextArea();
    repaint();
}

void TextButton::resized()
{
    updateTextArea();
}

void TextButton::updateTextArea()
{
    textArea = getLocalBounds().reduced (style.paddingX, style.paddingY);
}

juce::Colour TextButton::backgroundFor (bool isMouseOver, bool isDown) const
{
    // A disabled button uses the idle background, whatever its toggle, press or hover state.
    if (! isEnabled())
        return withOpacity (style.backgroundColour, style.backgroundOpacity);

    if (getToggleState())
    {
        // A toggled button keeps its toggled colour, and only the opacity follows press, then
        // hover.
        const auto opacity = isDown ? style.toggledPressedOpacity : (isMouseOver ? style.toggledHoverOpacity : style.toggledOpacity);
        return withOpacity (style.backgroundToggledColour, opacity);
    }

    if (isDown)
        return withOpacity (style.backgroundPressedColour, style.backgroundPressedOpacity);

    if (isMouseOver)
        return withOpacity (style.backgroundHoverColour, style.backgroundHoverOpacity);

    return withOpacity (style.backgroundColour, style.backgroundOpacity);
}

juce::Colour TextButton::textColourFor (bool isMouseOver, bool isDown) const
{
    if (! isEnabled())
        return style.textDisabledColour;

    // Press is checked before toggle here. A pressed toggled button therefore shows
    // textPressedColour while its background stays the toggled one.
    if (isDown)
        return style.textPressedColour;

    if (getToggleState())
        return style.textToggledColour.getAlpha() != 0 ? style.textToggledColour : style.textColour;

    return isMouseOver ? style.textHoverColour : style.textColour;
}

// There is no disabled case, so a disabled button's border still follows press, toggle and hover.
juce::Colour TextButton::borderColourFor (bool isMouseOver, bool isDown) const
{
    if (isDown)
        return style.borderPressedColour;

    if (getToggleState())
        return style.borderToggledColour;

    return isMouseOver ? style.borderHoverColour : style.borderColour;
}

void TextButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isDown)
{
    g.setColour (backgroundFor (isMouseOver, isDown));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), style.cornerRadius);

    // Before the first resize or change the cached area is empty, so the same inset is computed
    // here.
    const auto area = textArea.isEmpty() ? getLocalBounds().reduced (style.paddingX, style.paddingY) : textArea;
    g.setColour (textColourFor (isMouseOver, isDown));
    g.setFont (style.font);
    // Draws at most one line with a minimum horizontal scale of 1, so the text is never squashed
    // to fit.
    g.drawFittedText (style.uppercase ? text.toUpperCase() : text, area, style.justification, 1, 1.0f);

    // The rectangle is inset by half a pixel so the one-pixel stroke lands on whole pixels. A 100
    // x 30 button gives (0.5, 0.5, 99, 29).
    const auto border = juce::Rectangle<float> (0.5f, 0.5f, static_cast<float> (juce::jmax (0, getWidth() - 1)), static_cast<float> (juce::jmax (0, getHeight() - 1)));
    g.setColour (borderColourFor (isMouseOver, isDown));
    g.drawRoundedRectangle (border, style.cornerRadius, 1.0f);
}

} // namespace ui_core
