#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui_core
{

/** A compact on/off switch: its label above a status dot, with a hover fill and outline. Message thread. */
class InlineToggleButton : public juce::ToggleButton
{
public:
    struct Style
    {
        juce::Colour labelColour { 0xff808080 };
        juce::Colour dotOffColour { 0xff555555 };
        juce::Colour dotOnColour { 0xff90ee90 };
        float dotDiameter = 8.0f;
        int gap = 2;
        juce::Colour backgroundOffColour { 0x00000000 };
        juce::Colour backgroundOnColour { 0x00000000 };
        juce::Colour hoverFillColour { 0xffffffff };
        float hoverFillOpacity = 0.1f;
        juce::Colour hoverOutlineColour { 0xffffffff };
        float hoverOutlineOpacity = 0.3f;
        float hoverOutlineThickness = 1.0f;
        juce::Font font { 12.0f };
        int paddingX = 6;
        int paddingY = 4;
        float cornerRadius = 4.0f;

        bool operator== (const Style&) const = default;
    };

    /** The label is the button text. */
    explicit InlineToggleButton (const juce::String& label);

    /** Takes a copy of the style; an equal style changes nothing. */
    void setStyle (const Style& newStyle);
    const Style& getStyle() const noexcept { return style; }

    void paintButton (juce::Graphics& g, bool isMouseOver, bool isDown) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;

private:
    void setHovered (bool shouldBeHovered);

    Style style;
    bool hovered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InlineToggleButton)
};

} // namespace ui_core
