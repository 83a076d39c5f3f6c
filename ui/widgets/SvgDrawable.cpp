/*
 * Parses SVG text into drawables, recolours their tintable parts and centres a square in padded
 * bounds. The parse and tint helpers return an empty pointer on null or unparsable input.
 */
#include "ui/widgets/SvgDrawable.h"

namespace ui_core
{

std::unique_ptr<juce::Drawable> parseSvg (const char* svgText)
{
    if (svgText == nullptr)
        return {};

    const auto xml = juce::XmlDocument::parse (juce::String::fromUTF8 (svgText));
    if (xml == nullptr)
        return {};

    return juce::Drawable::createFromSVG (*xml);
}

std::unique_ptr<juce::Drawable> tintedCopy (const juce::Drawable* source, juce::Colour colour)
{
    if (source == nullptr)
        return {};

    auto copy = source->createCopy();
    // Only parts drawn in tintableColour change; every other colour stays as drawn.
    copy->replaceColour (tintableColour, colour);
    return copy;
}

juce::Point<float> centredSquareOrigin (juce::Rectangle<int> bounds, int padding, int side)
{
    const auto offset = [padding, side] (int extent)
    {
        // Example: width 100, padding 10 and side 24 give 80 / 2 + 10 - 12 = 38. Offsets are
        // measured from the bounds' own top-left corner.
        return static_cast<float> (juce::jmax (0, extent - 2 * padding)) / 2.0f + static_cast<float> (padding) - static_cast<float> (side) / 2.0f;
    };

    return { offset (bounds.getWidth()), offset (bounds.getHeight()) };
}

} // namespace ui_core
