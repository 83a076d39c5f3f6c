#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ui_core
{

/** A label row above a value row, inside a control's local bounds. */
struct TwoRows
{
    juce::Rectangle<int> top, bottom;
};

/**
    Splits the local bounds of a width x height control, inset by the paddings (sizes never below 0):
    the top row takes half the inner height less the gap (rounded towards zero), the bottom row
    what is left after the gap.
*/
TwoRows splitIntoTwoRows (int width, int height, int paddingX, int paddingY, int gap);

} // namespace ui_core
