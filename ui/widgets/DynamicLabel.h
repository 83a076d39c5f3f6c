#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui_core
{

/** A changing one-line read-out that can be highlighted. Message thread. */
class DynamicLabel : public juce::Component
{
public:
    struct Style
    {
        juce::Colour textColour { 0xffd3d3d3 };
        juce::Colour highlightColour { 0xffffffff };
        juce::Font font { 14.0f };
        juce::Justification justification { juce::Justification::centred };

        bool operator== (const Style&) const = default;
    };

    DynamicLabel();

    /** Each repaints only on change. */
    void setText (const juce::String& newText);
    void setHighlighted (bool shouldBeHighlighted);

    const juce::String& getText() const noexcept { return text; }
    bool isHighlighted() const noexcept { return highlighted; }

    /** Takes a copy of the style; an equal style changes nothing. */
    void setStyle (const Style& newStyle);
    const Style& getStyle() const noexcept { return style; }

    void paint (juce::Graphics& g) override;

private:
    Style style;
    juce::String text;
    bool highlighted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DynamicLabel)
};

} // namespace ui_core
