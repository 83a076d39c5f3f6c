#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui_test
{

/** The component painted (with its children) by createComponentSnapshot, over a transparent background. */
juce::Image snapshot (juce::Component& component, float scale = 1.0f);

/** The component painted over an opaque backdrop, so every pixel is the colour a person would see. */
juce::Image snapshotOver (juce::Component& component, juce::Colour backdrop, float scale = 1.0f);

/**
    A copy of an earlier picture of the component with the component painted again inside the area
    only, as a window repaints it: into a tile that starts at the area's top-left corner, so that
    whatever the drawing's position changes (the smoothing of curved edges) shows as it does on
    screen.
*/
juce::Image repaintedWithin (const juce::Image& earlier, juce::Component& component, const juce::RectangleList<int>& area);

/** What a colour looks like drawn over an opaque backdrop. */
juce::Colour composite (juce::Colour backdrop, juce::Colour colour);

/** True when every channel, alpha included, differs by at most tolerance. */
bool isNear (juce::Colour a, juce::Colour b, int tolerance = 2);

/** The number of pixels in area (the whole image when empty) within tolerance of colour. */
int countPixels (const juce::Image& image, juce::Colour colour, int tolerance = 2, juce::Rectangle<int> area = {});

/** The smallest rectangle holding every pixel within tolerance of colour; empty when there is none. */
juce::Rectangle<int> boundsOfColour (const juce::Image& image, juce::Colour colour, int tolerance = 2);

/** The number of pixels that differ by more than tolerance between two images of one size, leaving out those inside the area. */
int countChangedPixels (const juce::Image& before, const juce::Image& after, const juce::RectangleList<int>& leftOut = {}, int tolerance = 0);

/** The number of pixels that are not fully opaque. */
int countSeeThroughPixels (const juce::Image& image);

/** Readable form of a colour for failure messages. */
std::string describe (juce::Colour colour);

} // namespace ui_test
