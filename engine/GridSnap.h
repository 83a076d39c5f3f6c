#pragma once

#include <juce_graphics/juce_graphics.h>

namespace dsp_core
{

/** Rounds each coordinate to the nearest multiple of gridStep (halves away from zero); gridStep <= 0 leaves p unchanged. */
juce::Point<double> snapToGrid (juce::Point<double> p, double gridStep);

} // namespace dsp_core
