/*
 * Builds the paths for panel shapes and fills or strokes them with a colour at an opacity.
 * roundedOutline covers the whole bounds; joinedOutline rounds only the top or the bottom pair of
 * corners, so that two panels can meet edge to edge.
 */
#include "ui/widgets/PanelOutline.h"

#include "ui/theme/ColourRules.h"

namespace ui_panels
{
namespace
{
    // Distance of a corner's control points from the corner, as a share of its radius: the
    // framework's own rounded rectangles use the same, so the shapes match.
    constexpr float controlShare = 0.45f;
} // namespace

juce::Path roundedOutline (juce::Rectangle<float> bounds, float cornerRadius)
{
    juce::Path outline;
    if (cornerRadius > 0.0f)
        outline.addRoundedRectangle (bounds, cornerRadius);
    else
        outline.addRectangle (bounds);
    return outline;
}

juce::Path joinedOutline (float width, float height, float radius, RoundedEdge roundedEdge)
{
    // Each radius is clamped to half its side and to zero: width 200, height 40 and radius 30 give
    // rx 30 and ry 20; a negative radius gives square corners.
    const auto rx = juce::jmax (0.0f, juce::jmin (width / 2.0f, radius));
    const auto ry = juce::jmax (0.0f, juce::jmin (height / 2.0f, radius));
    const auto cx = controlShare * rx;
    const auto cy = controlShare * ry;
    const auto w = width;
    const auto h = height;

    juce::Path p;
    if (roundedEdge == RoundedEdge::bottom)
    {
        // The bottom-rounded shape starts at the square top-left corner and runs clockwise.
        p.startNewSubPath (0.0f, 0.0f);
        p.lineTo (w, 0.0f);
        p.lineTo (w, h - ry);
        // The bottom-right corner: control points at (w, h - cy) and (w - cx, h), on the two edges
        // that meet there.
        p.cubicTo (w, h - cy, w - cx, h, w - rx, h);
        p.lineTo (rx, h);
        p.cubicTo (cx, h, 0.0f, h - cy, 0.0f, h - ry);
    }
    else
    {
        // The top-rounded shape starts at the square bottom-left corner and runs up the left edge.
        p.startNewSubPath (0.0f, h);
        p.lineTo (0.0f, ry);
        p.cubicTo (0.0f, cy, cx, 0.0f, rx, 0.0f);
        p.lineTo (w - rx, 0.0f);
        p.cubicTo (w - cx, 0.0f, w, cy, w, ry);
        p.lineTo (w, h);
    }
    // Closing adds the straight edge back to the start, which is the joined edge.
    p.closeSubPath();
    return p;
}

void fillOutline (juce::Graphics& g, const juce::Path& outline, juce::Colour colour, float opacity)
{
    g.setColour (ui_core::withOpacity (colour, opacity));
    g.fillPath (outline);
}

void strokeOutline (juce::Graphics& g, const juce::Path& outline, juce::Colour colour, float opacity, float thickness)
{
    // Returning early skips setting the colour as well as the stroke.
    if (thickness <= 0.0f)
        return;

    g.setColour (ui_core::withOpacity (colour, opacity));
    g.strokePath (outline, juce::PathStrokeType (thickness));
}

} // namespace ui_panels
