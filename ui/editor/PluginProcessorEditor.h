#pragma once

#include "plugin/PluginAudioProcessor.h"
#include "ui/editing/TamskSkiGameOverlay.h"
#include "ui/editing/TransferFunctionPanel.h"
#include "ui/editor/PresetPanel.h"
#include "ui/widgets/HorizontalStrip.h"
#include "ui/widgets/IconButton.h"
#include "ui/widgets/InlineComboBox.h"
#include "ui/widgets/InlineToggleButton.h"
#include "ui/widgets/MixerControlsPanel.h"
#include "ui/widgets/MixerDisplay.h"
#include "ui/widgets/MultiLayerLogoButton.h"
#include "ui/widgets/ScreenPointer.h"
#include "ui/widgets/TooltipDisplayPanel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/**
    The plug-in's view: the header (logo, preset bar, undo and redo), the transfer-function panel,
    the help line, the settings strip with the mixer read-out and its knob panel, and the skiing
    overlay. It keeps no edit state of its own: everything it shows lives in the processor, which
    outlives every editor; changes go to the processor and come back through its broadcasters.
    The static factories build the controls of the header and the settings strip. Message thread.
*/
class PluginProcessorEditor : public juce::AudioProcessorEditor,
                              public juce::KeyListener,
                              public juce::ChangeListener,
                              public juce::Timer
{
public:
    explicit PluginProcessorEditor (PluginAudioProcessor& processorToEdit);
    ~PluginProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    using juce::AudioProcessorEditor::keyPressed;
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void timerCallback() override;
    /** Hands the keys on to the current editing mode when it has keys of its own. */
    void focusGained (FocusChangeType cause) override;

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

    // The looks the window gives the header, the preset bar in it and the curve panel.
    static ui_panels::HorizontalStrip::Style makeHeaderStripStyle();
    static Gui::PresetPanel::Style makePresetPanelStyle();
    static ui_panels::MixerControlsPanel::Style makeMixerPanelStyle();
    static transfer_function_editor::TransferFunctionPanel::Layout makeTransferFunctionPanelLayout();

private:
    static ui_panels::HorizontalStrip::Style makeSettingsStripStyle();

    void createTopPanel();
    void createTransferFunctionPanel();
    void createSettingsPanel();
    void createOverlaysAndTooltip();
    void wireCallbacks();
    void updateVisualizer();
    void updateUndoRedoButtons();
    void handleControllerStateChanged();
    void handleTransferFunctionRestored();
    void focusEditingMode();
    juce::String getHelpText() const;

    void fitSettingsRow();
    void showMixerPanel();
    void hideMixerPanel();
    bool isPointerOverMixerPanel() const;
    bool isMixerKnobHeld() const;
    void updateSettingsControls();

    friend struct EditorTestAccess;

    PluginAudioProcessor& processor;
    dsp_core::audio_pipeline::AudioInputRingBuffer* inputRing;
    double meterLevel = 0.0;
    double meterPeak = 0.0;
    int meterHoldTicks = 0;
    transfer_function_editor::Controllers::TransferFunctionController* controller;

    std::unique_ptr<transfer_function_editor::TransferFunctionPanel> transferFunctionPanel;
    std::unique_ptr<ui_panels::HorizontalStrip> topStrip;
    ui_core::IconButton* undoButton = nullptr;
    ui_core::IconButton* redoButton = nullptr;
    ui_core::MultiLayerLogoButton* logoButton = nullptr;
    Gui::PresetPanel* presetPanel = nullptr;
    std::unique_ptr<ui_panels::HorizontalStrip> settingsStrip;
    ui_core::InlineComboBox* oversamplingCombo = nullptr;
    ui_core::InlineToggleButton* dcBlockToggle = nullptr;
    ui_core::InlineToggleButton* softClipToggle = nullptr;
    ui_core::MixerDisplay* mixerDisplay = nullptr;
    std::unique_ptr<ui_panels::MixerControlsPanel> mixerPanel;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> inputGainAttachment, outputGainAttachment, mixAttachment;
    std::unique_ptr<ui_core::TooltipDisplayPanel> tooltipPanel;
    std::unique_ptr<transfer_function_editor::TamskSkiGameOverlay> skiOverlay;

    ui_core::ScreenPointerSource pointerSource { ui_core::desktopPointerPosition };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginProcessorEditor)
};
