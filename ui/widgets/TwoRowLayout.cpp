/*
 * Turns a control's size, paddings and gap into a top and a bottom row of equal inner width.
 */
#include "ui/widgets/TwoRowLayout.h"

namespace ui_core
{

TwoRows splitIntoTwoRows (int width, int height, int paddingX, int paddingY, int gap)
{
    const int innerWidth = juce::jmax (0, width - 2 * paddingX);
    const int innerHeight = juce::jmax (0, height - 2 * paddingY);
    const int topHeight = juce::jmax (0, juce::jmin (innerHeight, (innerHeight - gap) / 2));
    // Caps the gap by the height left: inner height 3 with gap 6 gives top 0, gap 3 and bottom 0.
    const int effectiveGap = juce::jmin (innerHeight - topHeight, gap);
    const int bottomTop = paddingY + topHeight + effectiveGap;

    return { { paddingX, paddingY, innerWidth, topHeight },
             { paddingX, bottomTop, innerWidth, innerHeight - topHeight - effectiveGap } };
}

} // namespace ui_core
