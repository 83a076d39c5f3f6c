#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace ui_core
{

/** A logo drawn from six SVG layers on a 6.35-unit canvas, each tinted with its own colour, lit on hover. Message thread. */
class MultiLayerLogoButton : public juce::Button
{
public:
    static constexpr int layerCount = 6;
    static constexpr float canvasSize = 6.35f;

    struct Style
    {
        std::array<juce::Colour, layerCount> normalColours {};
        std::array<juce::Colour, layerCount> hoverColours {};
        int logoSize = 30;
        int padding = 3;
        float cornerRadius = 8.0f;
        juce::Colour hoverBackgroundColour { 0x00000000 };
        float hoverBackgroundOpacity = 0.0f;

        bool operator== (const Style&) const = default;
    };

    explicit MultiLayerLogoButton (const juce::String& name);
    ~MultiLayerLogoButton() override;

    /** Parses the six layers, bottom first; a null or unparsable text leaves its layer empty. */
    void setLayers (const std::array<const char*, layerCount>& svgTexts);

    /** Takes a copy of the style; an equal style changes nothing. */
    void setStyle (const Style& newStyle);
    const Style& getStyle() const noexcept { return style; }

    void paintButton (juce::Graphics& g, bool isMouseOver, bool isDown) override;
    void resized() override;

private:
    void rebuildLayers();
    void layoutLayers();

    Style style;
    std::array<std::unique_ptr<juce::Drawable>, layerCount> sources;
    std::array<std::unique_ptr<juce::Drawable>, layerCount> normalLayers, hoverLayers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiLayerLogoButton)
};

} // namespace ui_core
