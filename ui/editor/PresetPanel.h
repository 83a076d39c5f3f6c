#pragma once

#include "presets/PresetManager.h"
#include "ui/editor/PresetMenu.h"
#include "ui/editor/PresetSaveDialogs.h"
#include "ui/widgets/IconButton.h"
#include "ui/widgets/PanelShadow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace Gui
{

/**
    The preset bar of the editor's header: previous and next chevrons stacked on the left, the
    preset drop-down in the middle, the save button on the right. Everything it shows and does
    goes through the preset manager. Message thread.
*/
class PresetPanel : public juce::Component
{
public:
    struct Style
    {
        juce::Colour backgroundColour { 0xff000000 };
        float backgroundOpacity = 1.0f;
        juce::Colour borderColour { 0xffffffff };
        float borderOpacity = 0.0f;
        float borderThickness = 1.0f;
        float cornerRadius = 6.0f;
        float shadowOpacity = 0.06f;
        int shadowOffsetY = 1;
        int shadowRadius = 3;
        int saveColumnWidth = 40;
        int gridGap = 6;

        bool operator== (const Style&) const = default;
    };

    explicit PresetPanel (Service::PresetManager& manager);
    ~PresetPanel() override;

    /** Takes a copy of the style; a different one lays the bar out again and repaints it. */
    void setStyle (const Style& newStyle);
    const Style& getStyle() const noexcept { return style; }

    /**
        Asks for a file name and saves the current curve there as a preset: the preset extension
        replaces any other, and an existing file is replaced only when the user agrees. A failed
        save is reported. The editor is painted whole again as each of these dialogs closes.
        Returns at once; does nothing while an earlier save is still asking.
    */
    void showSaveDialog();

    /** Replaces the dialogs the save asks through (the framework's, over this bar, by default). */
    void setSaveDialogs (std::unique_ptr<PresetSaveDialogs> dialogs);

    /** The drop-down, whose label the editor refreshes when the current preset changes. */
    PresetMenu& getMenu() noexcept { return menu; }

    /** The file a save writes for a chosen file: the same file with the preset extension in place of any other. */
    static juce::File withPresetExtension (const juce::File& chosen, const juce::String& extension);

    /** The looks of the save button (shared with the header's undo and redo) and of the chevrons. */
    static ui_core::IconButton::Style makeSaveButtonStyle();
    static ui_core::IconButton::Style makeChevronButtonStyle();

    void paint (juce::Graphics& g) override;
    void resized() override;

    std::function<void()> onInitializePreset; // the menu's "Init Preset"

private:
    void showStep (const Service::PresetManager::StepResult& step);
    void saveChosenFile (const juce::File& chosen);
    void save (const juce::File& file, const juce::File& target);
    juce::File saveTargetFor (const juce::File& file) const;
    void repaintEditor();

    Service::PresetManager& presetManager;
    std::unique_ptr<ui_core::IconButton> saveButton;
    std::unique_ptr<ui_core::IconButton> previousButton;
    std::unique_ptr<ui_core::IconButton> nextButton;
    PresetMenu menu;
    Style style;
    ui_panels::PanelShadow shadow;
    std::unique_ptr<PresetSaveDialogs> saveDialogs;
    bool saveInProgress = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetPanel)
};

} // namespace Gui
