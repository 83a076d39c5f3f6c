#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ui_core
{

/** The warm red-orange hue every theme colour is built with. */
inline constexpr float themeHue = 0.0167f;

/** A theme colour: the theme hue at the given saturation and brightness, opaque (HSB constructor). */
juce::Colour themeColour (float saturation, float brightness);

/** The alpha byte of an opacity: round(opacity x 255) in single precision with ties to even; 0 at or below 0, 255 at or above 1. */
juce::uint8 alphaForOpacity (float opacity);

/** The colour's RGB with the alpha byte of the opacity. */
juce::Colour withOpacity (juce::Colour colour, float opacity);

} // namespace ui_core
