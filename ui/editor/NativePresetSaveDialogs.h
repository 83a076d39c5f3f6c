#pragma once

#include "ui/editor/PresetSaveDialogs.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Gui
{

/**
    The save dialogs on screen: the framework's file chooser and alert windows centred over a
    component. Destroying it closes whatever it still shows, without calling back. Message thread.
*/
class NativePresetSaveDialogs : public PresetSaveDialogs
{
public:
    explicit NativePresetSaveDialogs (juce::Component& owner);
    ~NativePresetSaveDialogs() override;

    void chooseFile (const juce::String& title, const juce::File& startFolder, const juce::String& pattern, std::function<void (const juce::File&)> onChosen) override;
    void confirmOverwrite (const juce::File& file, std::function<void (bool replace)> onAnswer) override;
    void showSaveFailed (const juce::File& file, std::function<void()> onDismissed) override;

private:
    void show (std::unique_ptr<juce::AlertWindow> window, std::function<void (int)> onResult);

    juce::Component& owner;
    std::unique_ptr<juce::FileChooser> chooser;
    juce::Component::SafePointer<juce::AlertWindow> alert;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NativePresetSaveDialogs)
};

} // namespace Gui
