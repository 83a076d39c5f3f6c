#pragma once

#include "plugin/PluginAudioProcessor.h"
#include "ui/widgets/HorizontalStrip.h"
#include "ui/widgets/IconButton.h"
#include "ui/widgets/InlineComboBox.h"
#include "ui/widgets/InlineToggleButton.h"
#include "ui/widgets/MixerControlsPanel.h"
#include "ui/widgets/MixerDisplay.h"
#include "ui/widgets/MultiLayerLogoButton.h"
#include "ui/widgets/ScreenPointer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/**
    The plug-in's view. It keeps no edit state of its own: the settings strip at its foot (the
    oversampling choice, the DC-block and soft-clip switches and the mixer read-out) sends every
    change to the processor and is set back from the processor's settings; the knob panel above
    the read-out is bound to the host parameters. The static factories build the controls of the
    header and the settings strip. Message thread.
*/
class PluginProcessorEditor : public juce::AudioProcessorEditor, public juce::ChangeListener
{
public:
    explicit PluginProcessorEditor (PluginAudioProcessor& processorToEdit);
    ~PluginProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Where the pointer is, for the knob panel's hover checks; the desktop's by default. */
    void setPointerSource (ui_core::ScreenPointerSource source);

    //==============================================================================
    /** The editor's own look values: frames, the mixer read-out and the knob panel. */
    struct EditorStyle
    {
        struct Frame
        {
            float cornerRadius;
            float shadowOpacity;
            int shadowOffsetY;
            int shadowRadius;
        };

        struct MixerReadout
        {
            juce::Colour backgroundColour, hoverBackgroundColour, pressedBackgroundColour;
            float backgroundOpacity, hoverBackgroundOpacity, pressedBackgroundOpacity;
            juce::Colour borderColour;
            float borderOpacity, borderThickness, cornerRadius;
        };

        struct MixerPanel
        {
            juce::Colour backgroundColour;
            float backgroundOpacity;
            juce::Colour borderColour;
            float borderOpacity, borderThickness, cornerRadius;
            float shadowOpacity;
            int shadowOffsetY, shadowRadius;
            int knobSpacing, labelGap, margin;
        };

        Frame frame;
        MixerReadout mixerReadout;
        MixerPanel mixerPanel;
    };

    /** The hover and outline look shared by the oversampling choice and the switches. */
    struct ControlStyle
    {
        juce::Colour hoverFillColour;
        juce::Colour borderColour;
        float hoverOpacity;
        float borderOpacity;
        float cornerRadius;
        float borderThickness;
    };

    /** Built once, on first use. */
    static const EditorStyle& getEditorStyle();
    static const ControlStyle& getControlStyle();

    // Factories: each returns a new widget, or a style record by value.
    static std::unique_ptr<ui_panels::HorizontalStrip> createHorizontalStrip();
    static ui_core::MultiLayerLogoButton::Style makeLogoStyle();
    static std::unique_ptr<ui_core::MultiLayerLogoButton> createLogoButton();
    static std::unique_ptr<ui_core::IconButton> createUndoButton();
    static std::unique_ptr<ui_core::IconButton> createRedoButton();
    static ui_core::InlineComboBox::Style makeComboBoxStyle();
    static std::unique_ptr<ui_core::InlineComboBox> createOversamplingComboBox();
    static ui_core::MixerDisplay::Style makeMixerDisplayStyle();
    static ui_core::InlineToggleButton::Style makeToggleStyle();
    static std::unique_ptr<ui_core::InlineToggleButton> createDcBlockToggle();
    static std::unique_ptr<ui_core::InlineToggleButton> createSoftClipToggle();

private:
    static ui_core::IconButton::Style makeHeaderIconButtonStyle();
    static ui_panels::HorizontalStrip::Style makeSettingsStripStyle();
    static ui_panels::MixerControlsPanel::Style makeMixerPanelStyle();

    void createSettingsPanel();
    void fitSettingsRow();
    void showMixerPanel();
    void hideMixerPanel();
    bool isPointerOverMixerPanel() const;
    bool isMixerKnobHeld() const;
    void updateSettingsControls();

    PluginAudioProcessor& processor;

    std::unique_ptr<ui_panels::HorizontalStrip> settingsStrip;
    ui_core::InlineComboBox* oversamplingCombo = nullptr;
    ui_core::InlineToggleButton* dcBlockToggle = nullptr;
    ui_core::InlineToggleButton* softClipToggle = nullptr;
    ui_core::MixerDisplay* mixerDisplay = nullptr;
    std::unique_ptr<ui_panels::MixerControlsPanel> mixerPanel;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> inputGainAttachment, outputGainAttachment, mixAttachment;

    ui_core::ScreenPointerSource pointerSource { ui_core::desktopPointerPosition };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginProcessorEditor)
};
