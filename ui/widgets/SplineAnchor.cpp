/*
 * Draws one anchor handle as a filled dot, with an optional highlight disc beneath it and an
 * optional outline around it. It also keeps hover, press and selection flags. The mouse handlers
 * set hover and press themselves and repaint, while the public setters leave repainting to the
 * caller. hitTest limits clicks to a circle of hitRadius around the centre, and the square side
 * always comes from sideFor.
 */
#include "ui/widgets/SplineAnchor.h"

#include "ui/theme/ColourRules.h"

#include <cmath>

namespace ui_core
{
namespace
{
    // Writes value into flag and returns true only when it was different, so callers can repaint
    // just on a real change.
    bool assign (bool& flag, bool value) noexcept
    {
        if (flag == value)
            return false;
        flag = value;
        return true;
    }

    void fillCircle (juce::Graphics& g, juce::Point<float> centre, float radius)
    {
        g.fillEllipse (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius);
    }
} // namespace

SplineAnchor::SplineAnchor()
{
    // The component is sized from the default style here. setStyle returns early for an equal
    // style, so no later call would size it.
    const auto side = sideFor (style);
    setSize (side, side);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

int SplineAnchor::sideFor (const Style& s)
{
    // A radius that is not positive (or not a number) gives the smallest handle.
    const auto radius = s.hitRadius > 0.0f ? juce::jmin (s.hitRadius, 1000.0f) : 0.0f;
    // Example: hitRadius 8 gives 2 + 16 = 18, and hitRadius 2.3 gives 2 + 4 = 6 because 4.6 is
    // truncated. The clamp keeps the side at most 2002.
    return 2 + static_cast<int> (2.0f * radius);
}

void SplineAnchor::setStyle (const Style& newStyle)
{
    if (newStyle == style)
        return;

    style = newStyle;
    const auto side = sideFor (style);
    // Only a changed side resizes; an unchanged side just repaints.
    if (side != getWidth() || side != getHeight())
        setSize (side, side); // repaints
    else
        repaint();
}

bool SplineAnchor::setHovered (bool shouldBeHovered) noexcept { return assign (hovered, shouldBeHovered); }
bool SplineAnchor::setPressed (bool shouldBePressed) noexcept { return assign (pressed, shouldBePressed); }
bool SplineAnchor::setSelected (bool shouldBeSelected) noexcept { return assign (selected, shouldBeSelected); }

bool SplineAnchor::hitTest (int x, int y)
{
    // The centre uses integer division. With side 18 it is (9, 9), so (17, 9) is 8 away and counts
    // as a hit when hitRadius is 8.
    const auto dx = static_cast<float> (x - getWidth() / 2);
    const auto dy = static_cast<float> (y - getHeight() / 2);
    return std::hypot (dx, dy) <= style.hitRadius;
}

void SplineAnchor::paint (juce::Graphics& g)
{
    const juce::Point<float> centre (static_cast<float> (getWidth()) * 0.5f, static_cast<float> (getHeight()) * 0.5f);

    // The highlight disc is painted first, so the dot covers its middle.
    if (pressed || hovered || selected)
    {
        g.setColour (withOpacity (style.highlightColour, style.highlightOpacity));
        fillCircle (g, centre, style.highlightRadius);
    }

    g.setColour (style.fillColour);
    fillCircle (g, centre, style.radius);

    // The outline is stroked along the dot's own circle, so half its thickness lies outside
    // radius.
    if (style.outlineThickness > 0.0f)
    {
        g.setColour (style.outlineColour);
        g.drawEllipse (centre.x - style.radius, centre.y - style.radius, 2.0f * style.radius, 2.0f * style.radius, style.outlineThickness);
    }
}

// Unlike setHovered and setPressed, the mouse handlers change the flags directly and always
// repaint.
void SplineAnchor::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void SplineAnchor::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void SplineAnchor::mouseDown (const juce::MouseEvent&)
{
    pressed = true;
    repaint();
}

void SplineAnchor::mouseUp (const juce::MouseEvent&)
{
    pressed = false;
    repaint();
}

} // namespace ui_core
