/*
 * Draws a logo as six stacked SVG layers, each tinted with its own colour, in a normal and a hover
 * set. setLayers parses untinted sources; rebuildLayers makes tinted copies of them for both sets
 * and lays them out; layoutLayers scales the canvas to logoSize and centres it. paintButton draws
 * an optional rounded hover background, then the set for the current hover state.
 */
#include "ui/widgets/MultiLayerLogoButton.h"

#include "ui/theme/ColourRules.h"
#include "ui/widgets/SvgDrawable.h"

namespace ui_core
{

MultiLayerLogoButton::MultiLayerLogoButton (const juce::String& name)
    : juce::Button (name)
{
    // The logo takes no keyboard focus.
    setWantsKeyboardFocus (false);
}

MultiLayerLogoButton::~MultiLayerLogoButton() = default;

void MultiLayerLogoButton::setLayers (const std::array<const char*, layerCount>& svgTexts)
{
    for (size_t i = 0; i < sources.size(); ++i)
        sources[i] = parseSvg (svgTexts[i]);

    rebuildLayers();
    repaint();
}

void MultiLayerLogoButton::setStyle (const Style& newStyle)
{
    if (newStyle == style)
        return;

    style = newStyle;
    rebuildLayers();
    repaint();
}

void MultiLayerLogoButton::rebuildLayers()
{
    for (size_t i = 0; i < sources.size(); ++i)
    {
        // Both sets are rebuilt from the kept sources, so restyling never tints an already tinted
        // copy.
        normalLayers[i] = tintedCopy (sources[i].get(), style.normalColours[i]);
        hoverLayers[i] = tintedCopy (sources[i].get(), style.hoverColours[i]);
    }
    // Fresh copies carry no transform and must be placed again.
    layoutLayers();
}

void MultiLayerLogoButton::resized()
{
    layoutLayers();
}

void MultiLayerLogoButton::layoutLayers()
{
    const auto origin = centredSquareOrigin (getLocalBounds(), style.padding, style.logoSize);
    // A logoSize of 30 gives a scale of 30 / 6.35, about 4.72, so the whole canvas spans 30 pixels
    // before being moved to the centred origin.
    const auto transform = juce::AffineTransform::scale (static_cast<float> (style.logoSize) / canvasSize).translated (origin);

    for (auto* layers : { &normalLayers, &hoverLayers })
        for (auto& layer : *layers)
            if (layer != nullptr)
                layer->setTransform (transform);
}

void MultiLayerLogoButton::paintButton (juce::Graphics& g, bool isMouseOver, bool)
{
    if (isMouseOver && style.hoverBackgroundOpacity > 0.0f)
    {
        g.setColour (withOpacity (style.hoverBackgroundColour, style.hoverBackgroundOpacity));
        g.fillRoundedRectangle (getLocalBounds().toFloat(), style.cornerRadius);
    }

    // Drawn in array order, so layer 0 is at the bottom.
    for (const auto& layer : isMouseOver ? hoverLayers : normalLayers)
        if (layer != nullptr)
            layer->draw (g, 1.0f);
}

} // namespace ui_core
