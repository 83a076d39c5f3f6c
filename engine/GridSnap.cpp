/*
 * Snaps a point onto a square grid of the given step.
 */
#include "engine/GridSnap.h"

#include <cmath>

namespace dsp_core
{

juce::Point<double> snapToGrid (juce::Point<double> p, double gridStep)
{
    // The test is negated so that a NaN step also returns the point unchanged.
    if (! (gridStep > 0.0))
        return p;

    return { std::round (p.x / gridStep) * gridStep,
             std::round (p.y / gridStep) * gridStep };
}

} // namespace dsp_core
