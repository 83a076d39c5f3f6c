#pragma once

#include "ui/widgets/PointerFeedbackSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui_core
{

/** A shaded round knob with a track arc, a value arc and a pointer; dragged up/down or sideways. Message thread. */
class Rotary3DKnob : public PointerFeedbackSlider
{
public:
    struct Style
    {
        juce::Colour trackColour { 0x00000000 }; // transparent: ff808080 darkened, ff626262
        juce::Colour valueArcColour { 0x00000000 }; // transparent: pointerColour
        float arcThickness = 3.0f;
        float startAngle = 2.3561945f; // radians, 0 pointing right, clockwise
        float endAngle = 7.0685835f;
        float pointerWidth = 2.0f;
        bool showFocusOutline = false;
        juce::Colour bodyColour { 0x00000000 };
        juce::Colour pointerColour { 0x00000000 };

        bool operator== (const Style&) const = default;
    };

    /** Where the parts of the knob lie for the current value and size; angles as the framework's arcs measure them. */
    struct Geometry
    {
        double proportion = 0.0;
        juce::Point<float> centre;
        float bodyRadius = 0.0f;
        float arcRadius = 0.0f;
        float arcStart = 0.0f;
        float arcEnd = 0.0f;
        float valueArcEnd = 0.0f;
        float rimThickness = 0.0f;
        float pointerWidth = 0.0f;
        float pointerAngle = 0.0f;
    };

    Rotary3DKnob();

    /** Takes a copy of the style; an equal style changes nothing. */
    void setStyle (const Style& newStyle);
    const Style& getStyle() const noexcept { return style; }

    Geometry getGeometry() const;

    void paint (juce::Graphics& g) override;

private:
    juce::Path pointerPath (const Geometry& geometry) const;

    Style style;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Rotary3DKnob)
};

} // namespace ui_core
