/*
 * Holds the colours and metrics a vertical slider draws with, as a plain value record whose
 * defaults stand wherever a builder leaves a field unset. makeHarmonicSliderStyle, for one, keeps
 * the handle fields, label text, label offset and showFocusOutline at these values.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ui_core
{

/** The look of a vertical slider: outline and fill per state, track, handle and label. */
struct VerticalSliderStyle
{
    juce::Colour outlineColour { 0xff808080 };
    juce::Colour outlineHoverColour { 0xffd3d3d3 };
    juce::Colour outlineDragColour { 0xffffffff };
    juce::Colour outlineDisabledColour { 0xff555555 };
    juce::Colour fillColour { 0xffd3d3d3 };
    juce::Colour fillHoverColour { 0xffffffff };
    juce::Colour fillDragColour { 0xffffffff };
    juce::Colour fillDisabledColour { 0xff808080 };
    juce::Colour trackColour { 0x00000000 };
    juce::Colour focusColour { 0x00000000 };
    float outlineThickness = 1.0f;
    int inset = 2;
    float handleThickness = 2.5f;
    float handleMix = 0.15f;
    float handleOpacityScale = 1.2f;
    bool showFocusOutline = false;
    juce::String label;
    juce::Colour labelColour { 0x40d3d3d3 };
    juce::Colour labelHoverColour { 0xb2d3d3d3 };
    juce::Colour labelDragColour { 0xe6d3d3d3 };
    int labelOffset = 3;

    // Defaulted equality compares every member, label text included, so any new member must itself
    // support ==.
    bool operator== (const VerticalSliderStyle&) const = default;
};

} // namespace ui_core
