#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ui_panels
{

/** The rounded rectangle over the whole bounds; a plain rectangle when the radius is 0 or less. */
juce::Path roundedOutline (juce::Rectangle<float> bounds, float cornerRadius);

/** Which two corners of a joined outline are rounded; the other two stay square. */
enum class RoundedEdge
{
    top,
    bottom
};

/**
    The outline of a width x height area with only the top or only the bottom corners rounded,
    by min(width / 2, radius) across and min(height / 2, radius) down; each corner is a cubic whose
    control points lie on the edges, 0.45 of its radius from the corner. Two such outlines,
    one rounded at the top and one at the bottom, join flush where the square corners meet.
*/
juce::Path joinedOutline (float width, float height, float radius, RoundedEdge roundedEdge);

/** Fills the outline with the colour at the opacity. */
void fillOutline (juce::Graphics& g, const juce::Path& outline, juce::Colour colour, float opacity);

/** Strokes the outline with the colour at the opacity; nothing when the thickness is 0 or less. */
void strokeOutline (juce::Graphics& g, const juce::Path& outline, juce::Colour colour, float opacity, float thickness);

} // namespace ui_panels
