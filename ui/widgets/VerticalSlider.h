#pragma once

#include "ui/theme/VerticalSliderStyle.h"
#include "ui/widgets/PointerFeedbackSlider.h"

namespace ui_core
{

/** A flat vertical bar that fills from the bottom to its value, with a handle line on top. Message thread. */
class VerticalSlider : public PointerFeedbackSlider
{
public:
    using Style = VerticalSliderStyle;

    /** Where the parts of the bar lie for the current value and size. */
    struct Geometry
    {
        double proportion = 0.0;
        juce::Rectangle<float> inner;
        juce::Rectangle<float> fill;
        juce::Rectangle<float> handle;
    };

    VerticalSlider();

    /** Takes a copy of the style; an equal style changes nothing. */
    void setStyle (const Style& newStyle);
    const Style& getStyle() const noexcept { return style; }

    /** Changes only the style's label; repaints when it differs. */
    void setLabel (const juce::String& label);

    Geometry getGeometry() const;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void updateInnerArea();
    juce::Colour outlineColour() const;
    juce::Colour fillColour() const;

    Style style;
    juce::Rectangle<int> innerArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VerticalSlider)
};

} // namespace ui_core
