#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ui_core
{

/** The look of a one-line text editor: font, colours with their opacities, indents and modes. */
struct TextEditorStyle
{
    juce::Font font;
    juce::Justification justification { juce::Justification::centredLeft };
    juce::Colour textColour { 0xffffffff };
    juce::Colour highlightColour { 0xffadd8e6 };
    juce::Colour backgroundColour { 0xff555555 };
    juce::Colour outlineColour { 0xff808080 };
    juce::Colour focusedOutlineColour { 0xffadd8e6 };
    juce::Colour shadowColour { 0x00000000 };
    float backgroundOpacity = 0.8f;
    float highlightOpacity = 0.3f;
    float outlineOpacity = 0.7f;
    float focusedOutlineOpacity = 0.8f;
    float shadowOpacity = 0.5f;
    int leftIndent = 8;
    int topIndent = 4;
    bool multiLine = false;
    bool readOnly = false;

    bool operator== (const TextEditorStyle&) const = default;
};

} // namespace ui_core
