/*
 * Turns a type-scale entry into a font, scaling the rounded family's size and line height by 1.07
 * (15 px becomes 16.05) and applying tracking as kerning.
 */
#include "ui/theme/TypeScale.h"

namespace ui_core
{

FontStyle makeFont (const FontSpec& spec)
{
    const float scale = spec.family == FontFamily::Rounded ? 1.07f : 1.0f;

    auto font = juce::Font (getTypeface (spec.family, spec.weight)).withHeight (spec.size * scale);
    font.setExtraKerningFactor (spec.tracking);

    return { font, spec.lineHeight * scale, spec.tracking, spec.uppercase };
}

} // namespace ui_core
