#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui_core
{

/** A fixed line of text drawn from its style; takes no clicks and no focus. Message thread. */
class TextLabel : public juce::Component
{
public:
    struct Style
    {
        juce::Font font { 14.0f };
        juce::Justification justification { juce::Justification::centred };
        bool uppercase = false;
        juce::Colour textColour { 0xffffffff };
        juce::Colour disabledTextColour { 0xff808080 };
        juce::Colour backgroundColour { 0x00000000 };
        int paddingX = 0;
        int paddingY = 0;
        bool showFocusOutline = false;
        juce::Colour focusOutlineColour { 0x00000000 };
        float focusOutlineThickness = 1.0f;
        int minHeight = 0;

        bool operator== (const Style&) const = default;
    };

    explicit TextLabel (juce::String text);

    /** Takes a copy of the style; an equal style changes nothing. */
    void setStyle (const Style& newStyle);
    const Style& getStyle() const noexcept { return style; }

    const juce::String& getText() const noexcept { return text; }

    /** The height the text needs: ceil(max(minHeight, font height + 2 x paddingY)). */
    int getIdealHeight() const;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;

private:
    void updateTextArea();

    Style style;
    juce::String text;
    juce::Rectangle<int> textArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextLabel)
};

} // namespace ui_core
