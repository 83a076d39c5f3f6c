#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace test_support
{

/** What the X server shows on screen, read back from the root window; empty without a display. */
juce::Image grabScreen (juce::Rectangle<int> area);

/** The colour of one screen pixel (opaque black without a display). */
juce::Colour screenPixel (juce::Point<int> position);

/** How many pixels of two equally sized images differ clearly (a channel by more than 12). */
int differingPixels (const juce::Image& a, const juce::Image& b);

/** Where the X server has the pointer, asked over a connection of our own; nothing without a display. */
std::optional<juce::Point<int>> screenPointer();

} // namespace test_support
