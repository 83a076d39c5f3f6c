#include "ui/editor/NativePresetSaveDialogs.h"

namespace Gui
{
namespace
{
    /** Alert windows stay above the host's windows when any of ours floats above them. */
    bool anyWindowAlwaysOnTop()
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent (i); c != nullptr && c->isShowing() && c->isAlwaysOnTop())
                return true;
        return false;
    }
} // namespace

NativePresetSaveDialogs::NativePresetSaveDialogs (juce::Component& ownerToCentreOn)
    : owner (ownerToCentreOn)
{
}

NativePresetSaveDialogs::~NativePresetSaveDialogs()
{
    *alive = false;

    // The modal manager deletes the window once it has left its modal state.
    if (alert != nullptr)
        alert->exitModalState (0);

    chooser.reset();
}

void NativePresetSaveDialogs::chooseFile (const juce::String& title, const juce::File& startFolder, const juce::String& pattern, std::function<void (const juce::File&)> onChosen)
{
    chooser = std::make_unique<juce::FileChooser> (title, startFolder, pattern, true);
    chooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
                          [onChosen = std::move (onChosen)] (const juce::FileChooser& c)
                          {
                              if (onChosen)
                                  onChosen (c.getResult());
                          });
}

void NativePresetSaveDialogs::confirmOverwrite (const juce::File& file, std::function<void (bool replace)> onAnswer)
{
    auto window = std::make_unique<juce::AlertWindow> ("Replace Preset?",
                                                       "\"" + file.getFileName() + "\" already exists in\n" + file.getParentDirectory().getFullPathName() + "\n\nDo you want to replace it?",
                                                       juce::MessageBoxIconType::WarningIcon,
                                                       &owner);
    window->addButton ("Replace", 1);
    window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    show (std::move (window), [onAnswer = std::move (onAnswer)] (int result)
          {
              if (onAnswer)
                  onAnswer (result == 1); });
}

void NativePresetSaveDialogs::showSaveFailed (const juce::File& file)
{
    auto window = std::make_unique<juce::AlertWindow> ("Preset Not Saved",
                                                       "The preset could not be written to\n" + file.getFullPathName() + "\n\nCheck that the folder exists and that you may write to it.",
                                                       juce::MessageBoxIconType::WarningIcon,
                                                       &owner);
    window->addButton ("OK", 0, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey));

    show (std::move (window), {});
}

void NativePresetSaveDialogs::show (std::unique_ptr<juce::AlertWindow> window, std::function<void (int)> onResult)
{
    window->setAlwaysOnTop (anyWindowAlwaysOnTop());
    alert = window.get();

    // Answers given after this object is gone (the editor closed) go nowhere.
    window.release()->enterModalState (true,
                                       juce::ModalCallbackFunction::create ([weakAlive = std::weak_ptr<bool> (alive), onResult = std::move (onResult)] (int result)
                                                                            {
                                                                                const auto stillHere = weakAlive.lock();
                                                                                if (stillHere != nullptr && *stillHere && onResult)
                                                                                    onResult (result); }),
                                       true);
}

} // namespace Gui
