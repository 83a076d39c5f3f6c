#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace ui_core
{

/** The colour an SVG draws its tintable parts in (explicit #000000 or the SVG default fill). */
inline const juce::Colour tintableColour { 0xff000000 };

/** Parses SVG text into a drawable; empty when the text is null, not XML or not an SVG document. */
std::unique_ptr<juce::Drawable> parseSvg (const char* svgText);

/** A copy of source with its tintable parts in colour and every other colour as drawn; empty without a source. */
std::unique_ptr<juce::Drawable> tintedCopy (const juce::Drawable* source, juce::Colour colour);

/** The top-left corner of a square of the given side centred in the bounds inset by padding. */
juce::Point<float> centredSquareOrigin (juce::Rectangle<int> bounds, int padding, int side);

} // namespace ui_core
