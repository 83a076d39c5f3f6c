#include "ui/theme/ColourRules.h"

#include <cmath>

namespace ui_core
{

juce::Colour themeColour (float saturation, float brightness)
{
    return juce::Colour (themeHue, saturation, brightness, static_cast<juce::uint8> (255));
}

juce::uint8 alphaForOpacity (float opacity)
{
    if (! (opacity > 0.0f))
        return 0;

    if (opacity >= 1.0f)
        return 255;

    // nearbyint rounds halves to even under the default rounding mode.
    return static_cast<juce::uint8> (std::nearbyint (opacity * 255.0f));
}

juce::Colour withOpacity (juce::Colour colour, float opacity)
{
    return colour.withAlpha (alphaForOpacity (opacity));
}

} // namespace ui_core
