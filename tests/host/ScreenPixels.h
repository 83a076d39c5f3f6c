#pragma once

#include <juce_graphics/juce_graphics.h>

namespace host_test
{

/** What the X server shows on screen, read back from the root window; empty without a display. */
juce::Image grabScreen (juce::Rectangle<int> area);

/** The colour of one screen pixel (opaque black without a display). */
juce::Colour screenPixel (juce::Point<int> position);

} // namespace host_test
