#pragma once

#include "presets/PresetManager.h"
#include "ui/widgets/ComboBoxPopupLookAndFeel.h"
#include "ui/widgets/TextButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/**
    The preset bar's drop-down: a button that names the current preset and opens a menu of every
    preset, by folder, with the init, save and reveal-folder items below. The menu is built from
    the preset manager on every click. Message thread; it must outlive the menus it opened.
*/
class PresetMenu : public juce::Component, private juce::Timer
{
public:
    explicit PresetMenu (Service::PresetManager& manager);
    ~PresetMenu() override;

    /** Shows the current preset's name on the button, or "Select Preset" when there is none; a notice stays until it ends. */
    void refreshLabel();

    /** Shows a short message on the button in place of the name, for noticeDurationMs; a later one replaces it. */
    void showNotice (const juce::String& text);

    /** Ends a notice at once: the button names the current preset again. */
    void clearNotice();

    static constexpr int noticeDurationMs = 3000;

    /** Builds the menu and opens it under the button. */
    void showPopupMenu();

    /** The menu as it would open now; every item acts through its own action. */
    juce::PopupMenu createPopupMenu();

    /** The name shown for a preset path: its file name without the extension, with either slash as separator; bad bytes show as U+FFFD. */
    static juce::String presetNameOf (const juce::String& path);

    /** The menu item id of a preset path: a hash of its characters, never 0 (an item with id 0 cannot be chosen). */
    static int itemIdOf (const juce::String& path);

    /** The look of the preset button. */
    static ui_core::TextButton::Style makeButtonStyle();

    void resized() override;

    std::function<void()> onInitPreset; // the "Init Preset" item, shown when set
    std::function<void()> onSavePreset; // the "Save Preset..." item, shown when set

protected:
    /** Opens the folder in the system's file browser. */
    virtual void revealFolder (const juce::File& folder);

private:
    void timerCallback() override { clearNotice(); }
    void addBottomSection (juce::PopupMenu& menu);

    Service::PresetManager& presetManager;
    std::unique_ptr<ui_core::TextButton> button;
    ui_core::ComboBoxPopupLookAndFeel popupLookAndFeel;
    juce::String notice;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetMenu)
};
