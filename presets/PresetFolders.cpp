#include "presets/PresetFolders.h"

#include <cstdlib>

namespace Service
{

PresetFolders::Locations PresetFolders::getStandardLocations()
{
    return { getFactoryPresetsFolder(), getUserPresetsFolder() };
}

juce::File PresetFolders::getUserPresetsFolder()
{
    // JUCE resolves the user's folders from HOME, or the password database when HOME is unset;
    // an empty or relative home would put them under the root or the working directory.
    if (const char* home = std::getenv ("HOME"); home != nullptr ? home[0] != '/' : juce::File::getSpecialLocation (juce::File::userHomeDirectory) == juce::File())
        return {};

    return presetsFolderUnder (juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory));
}

juce::File PresetFolders::getFactoryPresetsFolder()
{
    return presetsFolderUnder (juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory));
}

juce::File PresetFolders::presetsFolderUnder (const juce::File& base)
{
    if (base == juce::File())
        return {};

    return base.getChildFile ("Orvilo").getChildFile ("Transfer Functions");
}

} // namespace Service
