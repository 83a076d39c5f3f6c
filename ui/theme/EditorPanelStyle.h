#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ui_panels
{

/** The look and metrics of the button row above the curve: two button groups, fill, outline, shadow. */
struct EditorPanelStyle
{
    int rowHeight = 32;
    int leftButtonSize = 30;
    int rightButtonSize = 24;
    int leftSpacing = 4;
    int rightSpacing = 2;
    int groupGap = 8;
    int padding = 6;
    juce::Colour fillColour { 0xff555555 };
    float fillOpacity = 1.0f;
    juce::Colour borderColour { 0xff000000 };
    float borderOpacity = 0.15f;
    float borderThickness = 1.0f;
    float cornerRadius = 8.0f;
    float shadowOpacity = 0.06f;
    int shadowRadius = 3;
    int shadowOffsetY = 1;

    bool operator== (const EditorPanelStyle&) const = default;
};

} // namespace ui_panels
