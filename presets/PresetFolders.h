#pragma once

#include <juce_core/juce_core.h>

namespace Service
{

/**
    Where the preset folders lie: "Orvilo/Transfer Functions" under the per-user and under the
    machine-wide application data folder. A lookup that fails gives juce::File() (no folder),
    never a folder at the filesystem root or in the working directory. Any thread.
*/
class PresetFolders
{
public:
    /** A factory and a user preset folder, as a processor keeps its presets in them. */
    struct Locations
    {
        juce::File factory;
        juce::File user;
    };

    /** The machine's two folders: getFactoryPresetsFolder() and getUserPresetsFolder(). */
    static Locations getStandardLocations();

    /** Under the user's configuration folder; none when the user has no absolute home folder. */
    static juce::File getUserPresetsFolder();

    /** Under the machine-wide application data folder. */
    static juce::File getFactoryPresetsFolder();

    /** The preset folder under a base folder; none when there is no base. */
    static juce::File presetsFolderUnder (const juce::File& base);
};

} // namespace Service
