#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ui_core
{

/** The look of an icon button: icon colour per state, backgrounds, outlines and the icon square. */
struct IconButtonStyle
{
    juce::Colour normalIconColour { 0xffd3d3d3 };
    juce::Colour hoverIconColour { 0xffffffff };
    juce::Colour pressedIconColour { 0xff808080 };
    juce::Colour disabledIconColour { 0xff808080 };
    juce::Colour backgroundColour { 0x00000000 };
    juce::Colour hoverBackgroundColour { 0x00000000 };
    juce::Colour pressedBackgroundColour { 0x00000000 };
    juce::Colour focusOutlineColour { 0x00000000 };
    juce::Colour toggledIconColour { 0x00000000 };
    juce::Colour toggledOutlineColour { 0x00000000 };
    float hoverBackgroundOpacity = 0.0f;
    float pressedBackgroundOpacity = 0.0f;
    float cornerRadius = 6.0f;
    int padding = 6;
    int iconSize = 24;
    bool showFocusOutline = false;

    bool operator== (const IconButtonStyle&) const = default;
};

} // namespace ui_core
