#pragma once

#include "ui/theme/Typefaces.h"

namespace ui_core
{

/** One entry of the type scale: face, size in pixels, line height, kerning factor and case. */
struct FontSpec
{
    FontFamily family = FontFamily::Rounded;
    FontWeight weight = FontWeight::Regular;
    float size = 14.0f;
    float lineHeight = 20.0f;
    float tracking = 0.0f;
    bool uppercase = false;
};

/** A built type-scale entry: the font and the line height scaled like it. */
struct FontStyle
{
    juce::Font font;
    float lineHeight = 0.0f;
    float tracking = 0.0f;
    bool uppercase = false;
};

/** Equation input. */
inline constexpr FontSpec typeCode { FontFamily::Mono, FontWeight::Regular, 13.0f, 18.0f, 0.0f, false };
/** Popup menus. */
inline constexpr FontSpec typeMenu { FontFamily::Rounded, FontWeight::Regular, 15.0f, 22.0f, 0.0f, false };
/** Preset menu button. */
inline constexpr FontSpec typeHeading { FontFamily::Rounded, FontWeight::SemiBold, 16.0f, 24.0f, 0.0f, false };
/** Knob labels and the tooltip line. */
inline constexpr FontSpec typeLabel { FontFamily::Rounded, FontWeight::Medium, 13.0f, 18.0f, 0.05f, false };

/** Builds a type-scale entry; the rounded family is drawn 1.07 times larger to match the others' optical size. */
FontStyle makeFont (const FontSpec& spec);

} // namespace ui_core
