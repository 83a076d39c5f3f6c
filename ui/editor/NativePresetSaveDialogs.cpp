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

    /** The framework's own file dialog while it is up (none when the system's chooser opened instead). */
    juce::FileChooserDialogBox* openFileDialog()
    {
        for (int i = 0; i < juce::Component::getNumCurrentlyModalComponents(); ++i)
            if (auto* dialog = dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent (i)))
                return dialog;
        return nullptr;
    }

    template <typename Type>
    Type* findDescendant (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* found = dynamic_cast<Type*> (child))
                return found;
            if (auto* found = findDescendant<Type> (*child))
                return found;
        }
        return nullptr;
    }

    /** The file name field: the browser's one text field of its own (the folder box is a combo box). */
    juce::TextEditor* fileNameFieldOf (juce::FileChooserDialogBox& dialog)
    {
        if (auto* browser = findDescendant<juce::FileBrowserComponent> (dialog))
            for (auto* child : browser->getChildren())
                if (auto* field = dynamic_cast<juce::TextEditor*> (child))
                    return field;
        return nullptr;
    }

    /**
        The framework's dialog wants the keyboard focus for its own window, so it keeps the keys
        itself when it opens and whenever its window is activated, and typed names go nowhere.
        Without that wish, the window hands the focus to its first child in focus order: made the
        file name field, it takes the keys whenever the window does. The field keeps Escape from
        the Cancel button, so it cancels the dialog itself.
    */
    void giveTheKeysToTheFileName (juce::FileChooserDialogBox& dialog)
    {
        auto* field = fileNameFieldOf (dialog);
        if (field == nullptr)
            return;

        field->setExplicitFocusOrder (1);
        field->onEscapeKey = [safeDialog = juce::Component::SafePointer<juce::FileChooserDialogBox> (&dialog)]
        {
            if (safeDialog != nullptr)
                safeDialog->exitModalState (0);
        };
        dialog.setWantsKeyboardFocus (false);
        dialog.grabKeyboardFocus();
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

    if (auto* dialog = openFileDialog())
        giveTheKeysToTheFileName (*dialog);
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

void NativePresetSaveDialogs::showSaveFailed (const juce::File& file, std::function<void()> onDismissed)
{
    auto window = std::make_unique<juce::AlertWindow> ("Preset Not Saved",
                                                       "The preset could not be written to\n" + file.getFullPathName() + "\n\nCheck that the folder exists and that you may write to it.",
                                                       juce::MessageBoxIconType::WarningIcon,
                                                       &owner);
    window->addButton ("OK", 0, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey));

    show (std::move (window), [onDismissed = std::move (onDismissed)] (int)
          {
              if (onDismissed)
                  onDismissed(); });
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
