#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace Gui
{

/**
    What the preset bar asks the user while saving: a file name, whether to replace a file, and
    that a save failed. Every question answers later, through its callback, never before the call
    returns. Message thread.
*/
class PresetSaveDialogs
{
public:
    virtual ~PresetSaveDialogs() = default;

    /** Asks for the file to save to; calls back with it, or with juce::File() when cancelled. */
    virtual void chooseFile (const juce::String& title, const juce::File& startFolder, const juce::String& pattern, std::function<void (const juce::File&)> onChosen) = 0;

    /** Asks whether the existing file may be replaced; calls back with the answer. */
    virtual void confirmOverwrite (const juce::File& file, std::function<void (bool replace)> onAnswer) = 0;

    /** Tells the user that the preset could not be written to the file; calls back once the notice is dismissed. */
    virtual void showSaveFailed (const juce::File& file, std::function<void()> onDismissed) = 0;
};

} // namespace Gui
