#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ui_core
{

/** The look of a popup menu: font, background, text and highlighted row. */
struct PopupMenuStyle
{
    juce::Font font;
    juce::Colour backgroundColour { 0xff555555 };
    juce::Colour textColour { 0xffffffff };
    juce::Colour highlightedTextColour { 0xffffffff };
    juce::Colour highlightedBackgroundColour { 0x4c808080 };

    bool operator== (const PopupMenuStyle&) const = default;
};

} // namespace ui_core
