/*
 * Draws a panel's drop shadow from a cached blur. draw compares the outline, radius and offset
 * with those last rendered and calls render only when one differs; render blurs white coverage
 * into a single-channel image and records where it sits. draw then paints that coverage in black
 * at the requested opacity.
 */
#include "ui/widgets/PanelShadow.h"

#include "ui/theme/ColourRules.h"

namespace ui_panels
{

void PanelShadow::draw (juce::Graphics& g, const juce::Path& outline, float opacity, int radius, int offsetY)
{
    if (opacity <= 0.0f)
        return;

    // A render whose area was too small leaves the image null, so it is tried again on every draw.
    if (rendered.isNull() || radius != renderedRadius || offsetY != renderedOffsetY || outline != renderedOutline)
        render (outline, radius, offsetY);

    if (rendered.isNull())
        return;

    g.setColour (ui_core::withOpacity (juce::Colours::black, opacity));
    // The final argument makes the single-channel image act as a mask, so the current
    // black-at-opacity colour supplies the colour.
    g.drawImageAt (rendered, origin.x, origin.y, true);
}

void PanelShadow::render (const juce::Path& outline, int radius, int offsetY)
{
    renderedOutline = outline;
    renderedRadius = radius;
    renderedOffsetY = offsetY;

    // The framework's shadow of the whole outline in full white, kept as coverage; the colour and
    // opacity are applied when it is drawn.
    const auto area = (outline.getBounds().getSmallestIntegerContainer() + juce::Point<int> (0, offsetY)).expanded (radius + 1);
    // The area is grown by radius + 1 on every side: 100 x 50 bounds with radius 8 give 118 x 68.
    if (area.getWidth() <= 2 || area.getHeight() <= 2)
    {
        rendered = {};
        return;
    }

    rendered = juce::Image (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true);
    origin = area.getPosition();
    juce::Graphics g (rendered);
    // Shifts drawing so that the path's own coordinates land inside the image, whose corner is at
    // origin.
    g.setOrigin (-origin);
    juce::DropShadow (juce::Colours::white, radius, { 0, offsetY }).drawForPath (g, outline);
}

} // namespace ui_panels
