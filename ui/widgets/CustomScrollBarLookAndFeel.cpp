/*
 * Paints scroll bars from a stored style: an optional flat track, then a rounded thumb placed
 * along the bar's axis.
 */
#include "ui/widgets/CustomScrollBarLookAndFeel.h"

namespace ui_core
{

void CustomScrollBarLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height, bool isVertical, int thumbStart, int thumbSize, bool isMouseOver, bool isMouseDown)
{
    const auto track = isMouseOver ? style.trackHoverColour : style.trackColour;
    // A fully transparent track colour skips the fill altogether.
    if (track.getAlpha() != 0)
    {
        g.setColour (track);
        g.fillRect (x, y, width, height);
    }

    // Pressed wins over hover, which wins over the resting colour.
    g.setColour (isMouseDown ? style.thumbPressedColour : (isMouseOver ? style.thumbHoverColour : style.thumbColour));
    const auto thumb = isVertical ? juce::Rectangle<int> (x, y + thumbStart, width, thumbSize)
                                  : juce::Rectangle<int> (x + thumbStart, y, thumbSize, height);
    g.fillRoundedRectangle (thumb.toFloat(), style.thumbCornerRadius);
}

int CustomScrollBarLookAndFeel::getDefaultScrollbarWidth()
{
    // A negative width clamps to 0 and a fraction truncates, so 7.9 gives 7.
    return static_cast<int> (juce::jmax (0.0f, style.width));
}

} // namespace ui_core
