#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ui_panels
{

/**
    A panel's drop shadow, kept rendered: the blur runs when the outline, the radius or the offset
    changes, and every paint in between only draws the kept image, so repainting a panel (or a part
    of it) does not blur again. Message thread.
*/
class PanelShadow
{
public:
    /** The shadow of the outline in black at the opacity, blurred by radius and moved down by offsetY; none at opacity 0 or below. */
    void draw (juce::Graphics& g, const juce::Path& outline, float opacity, int radius, int offsetY);

    /** The blurred coverage it draws; a new image each time it blurs again, null before the first shadow. */
    const juce::Image& getRenderedImage() const noexcept { return rendered; }

private:
    void render (const juce::Path& outline, int radius, int offsetY);

    juce::Path renderedOutline;
    int renderedRadius = 0, renderedOffsetY = 0;
    juce::Image rendered;
    juce::Point<int> origin;
};

} // namespace ui_panels
