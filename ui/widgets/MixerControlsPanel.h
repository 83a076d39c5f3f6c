#pragma once

#include "ui/widgets/PanelShadow.h"
#include "ui/widgets/Rotary3DKnob.h"
#include "ui/widgets/TextLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace ui_panels
{

/**
    The panel of three labelled knobs (input gain, output gain, mix) that opens above the mixer
    read-out. It owns its knobs and labels; whoever binds the knobs to parameters drops those
    bindings before the panel goes. Message thread.
*/
class MixerControlsPanel : public juce::Component
{
public:
    struct Style
    {
        juce::Colour backgroundColour { 0xff000000 };
        float backgroundOpacity = 0.85f;
        juce::Colour borderColour { 0xffffffff };
        float borderOpacity = 1.0f;
        float borderThickness = 1.0f;
        float cornerRadius = 12.0f;
        float shadowOpacity = 0.2f;
        int shadowOffsetY = 4;
        int shadowRadius = 8;
        int knobSpacing = 8;
        int labelGap = 3;
        int margin = 12;

        bool operator== (const Style&) const = default;
    };

    /** Knobs never shrink below this side, however low the panel. */
    static constexpr int minimumKnobSize = 40;

    MixerControlsPanel();
    ~MixerControlsPanel() override;

    /** Takes a copy of the style, lays out and repaints; an equal style changes nothing. */
    void setStyle (const Style& newStyle);
    const Style& getStyle() const noexcept { return style; }

    /** The knobs in order: input gain, output gain, mix. */
    std::array<ui_core::Rotary3DKnob*, 3> getKnobs() const noexcept;
    /** The labels over them: "Gain In", "Gain Out", "Mix". */
    std::array<ui_core::TextLabel*, 3> getLabels() const noexcept;

    /** A knob in the panel's look, without a text box. */
    static std::unique_ptr<ui_core::Rotary3DKnob> createKnob();
    /** A knob from -24 to 24 dB in steps of 0.01; a double-click (or Alt-click) returns it to 0. */
    static std::unique_ptr<ui_core::Rotary3DKnob> createGainKnob();
    static ui_core::Rotary3DKnob::Style makeKnobStyle();
    static ui_core::TextLabel::Style makeKnobLabelStyle();

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    Style style;
    PanelShadow shadow;
    std::unique_ptr<ui_core::Rotary3DKnob> inputGainKnob, outputGainKnob, mixKnob;
    std::unique_ptr<ui_core::TextLabel> inputGainLabel, outputGainLabel, mixLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixerControlsPanel)
};

} // namespace ui_panels
