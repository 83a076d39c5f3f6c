#pragma once

#include "presets/PresetEntry.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace Service
{

/**
    Keeps the list of preset files in the factory and the user folder, and saves, loads and steps
    through them. It knows nothing of their content: callbacks produce the bytes to save, take the
    bytes loaded and name the current preset. A folder given as juce::File() is no folder.
    Message thread only.
*/
class PresetManager
{
public:
    PresetManager (std::function<void (juce::MemoryBlock&)> getPresetData,
                   std::function<bool (const void*, int, const juce::File&)> loadPresetData,
                   std::function<juce::String()> currentPresetPath,
                   juce::String extension,
                   juce::File factoryFolder,
                   juce::File userFolder);

    /** Writes the current preset's bytes to the file (a file inside the factory folder goes to the same place under the user folder). */
    bool savePresetToFile (const juce::File& file);

    /** Hands the whole content of a readable preset file to the load callback; true when the callback accepted it. */
    bool loadPreset (const juce::File& file);

    /** What a step through the list did. */
    struct StepResult
    {
        int loadedIndex = -1; // the entry loaded; -1 for an empty list or when no entry could be loaded
        juce::Array<juce::File> refused; // the entries passed over because they could not be loaded, in the order tried
    };

    /**
        Loads the entry after (before) the current preset, wrapping around. An entry that cannot be
        loaded is passed over for the one after it (before it), for at most one round of the list.
    */
    StepResult loadNextPreset();
    StepResult loadPreviousPreset();

    void rescanPresets();

    /** Full path of the current preset, or an empty string. */
    juce::String getCurrentPresetPath() const;

    /** The list, sorted by full path; scanned first when empty. */
    juce::Array<PresetEntry> getPresets();

    const juce::File& getFactoryPresetsFolder() const noexcept { return factoryPresetsFolder; }
    const juce::File& getUserPresetsFolder() const noexcept { return userPresetsFolder; }
    const juce::String& getFileExtension() const noexcept { return fileExtension; }

private:
    StepResult loadPresetAtOffset (int offset);
    void appendPresetsBelow (const juce::File& folder, bool isFactory);

    juce::File factoryPresetsFolder;
    juce::File userPresetsFolder;
    juce::String fileExtension;
    juce::Array<PresetEntry> presets;
    std::function<void (juce::MemoryBlock&)> getPresetDataCallback;
    std::function<bool (const void*, int, const juce::File&)> loadPresetDataCallback;
    std::function<juce::String()> currentPresetPathCallback;
};

} // namespace Service
