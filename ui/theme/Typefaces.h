#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace ui_core
{

/** A typeface family code; any code other than Mono and Rounded selects the neutral sans-serif. */
enum class FontFamily : std::uint8_t
{
    Mono = 0,
    Rounded = 1
};

/** A weight code (in this order, not by weight class). */
enum class FontWeight : std::uint8_t
{
    Bold = 0,
    Medium = 1,
    Regular = 2,
    SemiBold = 3
};

/**
    One of the typefaces compiled into the library, created on first request and shared after.
    Mono has no SemiBold face and yields Medium; the rounded family's Bold face also serves SemiBold;
    an unknown family or weight yields the neutral sans-serif Regular face.
*/
juce::Typeface::Ptr getTypeface (FontFamily family, FontWeight weight);

/** The neutral sans-serif Medium face at the given height. */
juce::Font makeSansMediumFont (float height);

/** The monospaced Medium face at the given height. */
juce::Font makeMonoMediumFont (float height);

} // namespace ui_core
