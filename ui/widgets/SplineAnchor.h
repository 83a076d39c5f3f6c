#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui_core
{

/**
    One spline anchor's handle on the curve view: a dot, with a highlight disc while hovered,
    pressed or selected. Square, its side set by the hit radius; hit only within that radius of
    its centre. Message thread.
*/
class SplineAnchor : public juce::Component
{
public:
    struct Style
    {
        juce::Colour fillColour { 0xffd3d3d3 };
        juce::Colour outlineColour { 0xff555555 };
        float radius = 4.0f;
        float outlineThickness = 1.5f; // no outline when <= 0
        float hitRadius = 8.0f;
        juce::Colour highlightColour { 0xff0000ff };
        float highlightOpacity = 1.0f;
        float highlightRadius = 6.0f;

        bool operator== (const Style&) const = default;
    };

    SplineAnchor();

    /** The handle's side for a style: 2 plus the integer part of twice the hit radius. */
    static int sideFor (const Style& style);

    /** Takes a copy of the style and resizes keeping the top-left corner; an equal style changes nothing. */
    void setStyle (const Style& newStyle);
    const Style& getStyle() const noexcept { return style; }

    /** Normalised position on the plot: u to the right, v upward, both 0..1. */
    void setAnchorPosition (juce::Point<double> uv) noexcept { position = uv; }
    juce::Point<double> getAnchorPosition() const noexcept { return position; }

    // Each returns whether the flag changed; the caller repaints.
    bool setHovered (bool shouldBeHovered) noexcept;
    bool setPressed (bool shouldBePressed) noexcept;
    bool setSelected (bool shouldBeSelected) noexcept;

    bool isHovered() const noexcept { return hovered; }
    bool isPressed() const noexcept { return pressed; }
    bool isSelected() const noexcept { return selected; }

    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    Style style;
    juce::Point<double> position;
    bool hovered = false;
    bool pressed = false;
    bool selected = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SplineAnchor)
};

} // namespace ui_core
