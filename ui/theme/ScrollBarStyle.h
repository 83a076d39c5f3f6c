#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ui_core
{

/** The look of a scroll bar: thumb per state, track, width and thumb radius. */
struct ScrollBarStyle
{
    juce::Colour thumbColour { 0x4c808080 };
    juce::Colour thumbHoverColour { 0x80808080 };
    juce::Colour thumbPressedColour { 0xb2d3d3d3 };
    juce::Colour trackColour { 0x00000000 };
    juce::Colour trackHoverColour { 0x1a555555 };
    float width = 8.0f;
    float thumbCornerRadius = 2.0f;

    bool operator== (const ScrollBarStyle&) const = default;
};

} // namespace ui_core
