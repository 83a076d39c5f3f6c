/*
 * Declares a text button whose whole look comes from a Style record compared by value, so setStyle
 * and setText can skip work when nothing changes. The private colour helpers read the style in
 * state order, and paintButton draws the background, text and border from their results.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui_core
{

/** A button that draws one line of text over a rounded background, coloured per state. Message thread. */
class TextButton : public juce::Button
{
public:
    // Colours are chosen per state, and each background colour is paired with the opacity of the
    // same state.
    struct Style
    {
        juce::Font font { 14.0f };
        juce::Justification justification { juce::Justification::centred };
        // Applied only when painting; getText still returns the text as it was given.
        bool uppercase = false;
        juce::Colour textColour { 0xffffffff };
        juce::Colour textHoverColour { 0xffffffff };
        juce::Colour textPressedColour { 0xffd3d3d3 };
        juce::Colour textDisabledColour { 0xff808080 };
        juce::Colour textToggledColour { 0x00000000 }; // transparent: use textColour
        juce::Colour backgroundColour { 0x00000000 };
        juce::Colour backgroundHoverColour { 0x00000000 };
        juce::Colour backgroundPressedColour { 0x00000000 };
        juce::Colour backgroundToggledColour { 0x00000000 };
        juce::Colour borderColour { 0x00000000 };
        juce::Colour borderHoverColour { 0x00000000 };
        juce::Colour borderPressedColour { 0x00000000 };
        juce::Colour borderToggledColour { 0x00000000 };
        // backgroundOpacity serves both the idle and the disabled background.
        float backgroundOpacity = 0.0f;
        float backgroundHoverOpacity = 0.0f;
        float backgroundPressedOpacity = 0.0f;
        // The three toggled opacities apply to backgroundToggledColour when the button is at rest,
        // hovered and pressed.
        float toggledOpacity = 0.0f;
        float toggledHoverOpacity = 0.0f;
        float toggledPressedOpacity = 0.0f;
        // Used for both the background fill and the border.
        float cornerRadius = 6.0f;
        // Inset of the text area on each side, in pixels.
        int paddingX = 10;
        int paddingY = 6;

        bool operator== (const Style&) const = default;
    };

    explicit TextButton (const juce::String& name);

    /** Repaints only when the text changes. */
    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept { return text; }

    /** Takes a copy of the style; an equal style changes nothing. */
    void setStyle (const Style& newStyle);
    const Style& getStyle() const noexcept { return style; }

    void paintButton (juce::Graphics& g, bool isMouseOver, bool isDown) override;
    void resized() override;

private:
    void updateTextArea();
    juce::Colour backgroundFor (bool isMouseOver, bool isDown) const;
    juce::Colour textColourFor (bool isMouseOver, bool isDown) const;
    juce::Colour borderColourFor (bool isMouseOver, bool isDown) const;

    Style style;
    juce::String text;
    // Cached text rectangle. It stays empty until the first resize or change, so paintButton
    // computes it itself until then.
    juce::Rectangle<int> textArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextButton)
};

} // namespace ui_core
