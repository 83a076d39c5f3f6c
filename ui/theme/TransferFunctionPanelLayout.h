#pragma once

#include <juce_graphics/juce_graphics.h>

namespace transfer_function_editor
{

/** The transfer-function panel's look and metrics: fill, shadow, padding and row heights. */
struct TransferFunctionPanelLayout
{
    juce::Colour backgroundColour { 0xff555555 };
    float backgroundOpacity = 1.0f;
    float cornerRadius = 6.0f;
    float shadowOpacity = 0.06f;
    int shadowOffsetY = 1;
    int shadowRadius = 3;
    int padding = 3;
    int visualiserTopOffset = 32;
    int equationRowHeight = 28;
    int harmonicRowHeight = 100;

    bool operator== (const TransferFunctionPanelLayout&) const = default;
};

} // namespace transfer_function_editor
