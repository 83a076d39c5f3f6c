/*
 * Keeps a popup-menu style and pushes its four colours into the LookAndFeel colour table, while
 * menus ask getPopupMenuFont for the style's font.
 */
#include "ui/widgets/ComboBoxPopupLookAndFeel.h"

namespace ui_core
{

void ComboBoxPopupLookAndFeel::setStyle (const Style& newStyle)
{
    // Compares before copying, so a style equal to the stored one sets no colours; this includes
    // the default style on a fresh object.
    if (newStyle == style)
        return;

    style = newStyle;
    setColour (juce::PopupMenu::backgroundColourId, style.backgroundColour);
    setColour (juce::PopupMenu::textColourId, style.textColour);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, style.highlightedBackgroundColour);
    setColour (juce::PopupMenu::highlightedTextColourId, style.highlightedTextColour);
}

juce::Font ComboBoxPopupLookAndFeel::getPopupMenuFont()
{
    return style.font;
}

} // namespace ui_core
