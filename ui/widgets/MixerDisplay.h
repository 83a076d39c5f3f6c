#pragma once

#include "ui/widgets/ScreenPointer.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <functional>

namespace ui_core
{

/**
    The settings strip's read-out of the input gain, output gain and dry/wet mix, and the hover
    trigger of the knob panel that opens above it. Everything runs on the message thread except
    parameterChanged, which may arrive on any thread: it only stores the value and asks the message
    thread for one repaint, however many changes arrive before it gets there.
*/
class MixerDisplay : public juce::Component,
                     public juce::SettableTooltipClient,
                     public juce::AudioProcessorValueTreeState::Listener,
                     public juce::Timer,
                     private juce::AsyncUpdater
{
public:
    struct Style
    {
        juce::Font valueFont { 14.0f };
        juce::Font labelFont { 14.0f };
        juce::Colour labelColour { 0xff808080 };
        juce::Colour valueColour { 0xffffffff };
        juce::Colour backgroundColour { 0xff555555 };
        juce::Colour hoverBackgroundColour { 0xff555555 };
        juce::Colour pressedBackgroundColour { 0xff555555 };
        float backgroundOpacity = 1.0f;
        float hoverBackgroundOpacity = 1.0f;
        float pressedBackgroundOpacity = 1.0f;
        juce::Colour borderColour { 0xffd3d3d3 };
        float borderOpacity = 0.3f;
        float borderThickness = 1.0f;
        float cornerRadius = 4.0f;
        int paddingX = 5;
        int paddingY = 5;

        bool operator== (const Style&) const = default;
    };

    /** Where the three labels and values are drawn, in the order input, output, mix. */
    struct TextLayout
    {
        std::array<juce::Rectangle<int>, 3> labels, values;
    };

    static constexpr int hoverCheckIntervalMs = 100;

    /** The host parameters shown, in column order: input gain, output gain, dry/wet mix. */
    static constexpr std::array<const char*, 3> parameterIds { "inputGain", "outputGain", "dry_wet_mix" };

    /** Reads the current values and listens to "inputGain", "outputGain" and "dry_wet_mix". */
    explicit MixerDisplay (juce::AudioProcessorValueTreeState& parameterTree);

    /** Stops the hover checks and stops listening before anything else goes; a pending repaint is dropped. */
    ~MixerDisplay() override;

    /** Takes a copy of the style and repaints; an equal style changes nothing. */
    void setStyle (const Style& newStyle);
    const Style& getStyle() const noexcept { return style; }

    /** Where the pointer is, for the hover checks; the desktop's by default. */
    void setPointerSource (ScreenPointerSource source);

    // The last values heard, in the parameters' own units.
    float getInputGainDb() const noexcept { return inputGainDb.load(); }
    float getOutputGainDb() const noexcept { return outputGainDb.load(); }
    float getMixPercent() const noexcept { return mixPercent.load(); }

    /** "-12.5 dB": one digit after the point. */
    static juce::String formatGain (float decibels);
    /** "100.0%": one digit after the point. */
    static juce::String formatMix (float percent);

    /** The texts shown under "In:", "Out:" and "Mix:". */
    std::array<juce::String, 3> getValueTexts() const;

    TextLayout getTextLayout() const;

    /** The mouse is over the read-out (between its enter and exit events). */
    bool isMouseOverReadout() const noexcept { return isHovered; }
    /** The read-out has called onHoverStart and not yet onHoverEnd. */
    bool isKnobPanelOpen() const noexcept { return isPanelOpen; }
    /** Marks the knob panel closed without calling onHoverEnd, for an owner that hid it itself. */
    void markKnobPanelClosed();

    /** One hover check: opens or closes the knob panel through the callbacks (the timer runs it every 100 ms). */
    void checkHover();

    std::function<void()> onHoverStart;
    std::function<void()> onHoverEnd;
    std::function<bool()> isMouseOverPopup;
    std::function<bool()> isPopupInUse;

    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void timerCallback() override;

private:
    void handleAsyncUpdate() override;
    bool isPointerOverReadout() const;

    juce::AudioProcessorValueTreeState& parameters;
    Style style;
    std::atomic<float> inputGainDb { 0.0f };
    std::atomic<float> outputGainDb { 0.0f };
    std::atomic<float> mixPercent { 100.0f };
    bool isHovered = false;
    bool isPanelOpen = false;
    bool isPressed = false;
    ScreenPointerSource pointerSource { desktopPointerPosition };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixerDisplay)
};

} // namespace ui_core
