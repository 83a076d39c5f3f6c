/*
 * Holds everything the curve view draws with as one value record. makeVisualiserStyle overwrites
 * most fields but leaves the glow settings at these defaults, so glow stays off unless a caller
 * enables it.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ui_core
{

/** The look of the curve view: background, curve, level highlight, grids, crosshair, anchors and selection. */
struct WaveformVisualizerStyle
{
    juce::Colour backgroundColour { 0xff000000 };
    juce::Colour curveColour { 0xff008000 };
    float curveThickness = 2.0f;
    bool glowEnabled = false;
    float glowWidthFactor = 2.0f;
    float glowOpacity = 0.3f;
    juce::Colour levelColour { 0xffffffff };
    juce::Colour levelPeakColour { 0xffffffff };
    juce::Colour gridColour { 0xff555555 };
    float gridThickness = 1.0f;
    // makeVisualiserStyle turns this grid off and turns showSnapGrid below on, the reverse of
    // these defaults.
    bool showGrid = true;
    int gridDivisions = 8;
    juce::Colour crosshairColour { 0xffffffff };
    float crosshairThickness = 1.0f;
    bool showCrosshair = false;
    // These are the plot insets; makeVisualiserStyle sets all four to sizeTokens()[6], which is 8.
    float paddingLeft = 0.0f;
    float paddingRight = 0.0f;
    float paddingTop = 0.0f;
    float paddingBottom = 0.0f;
    juce::Colour anchorFillColour { 0xffd3d3d3 };
    juce::Colour anchorOutlineColour { 0xff555555 };
    float anchorRadius = 4.0f;
    float anchorOutlineThickness = 1.5f;
    // The builder narrows this from 8 to 7, just under the 7.03 highlight radius it derives.
    float anchorHitRadius = 8.0f;
    juce::Colour anchorHighlightColour { 0xff0000ff };
    float anchorHighlightOpacity = 1.0f;
    float anchorHighlightRadius = 6.0f;
    bool showSnapGrid = false;
    juce::Colour snapLineColour { 0xffffffff };
    float snapLineOpacity = 0.5f;
    juce::Colour snapCentreLineColour { 0xffffffff };
    float snapCentreLineOpacity = 1.0f;
    juce::Colour snapBorderLineColour { 0xffffffff };
    float snapBorderLineOpacity = 1.0f;
    juce::Colour selectionFillColour { 0x1affffff };
    juce::Colour selectionOutlineColour { 0x80ffffff };
    float backgroundCornerRadius = 0.0f;

    // Defaulted equality covers all members, so adding a member that lacks == stops this
    // compiling.
    bool operator== (const WaveformVisualizerStyle&) const = default;
};

} // namespace ui_core
