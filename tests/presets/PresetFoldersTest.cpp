/*
 * Checks where preset folders resolve. The user folder comes from the HOME variable, which each
 * test overrides only for its own scope, and the factory folder is a fixed machine-wide path. An
 * empty or relative HOME must yield an empty path instead of a fallback.
 */
#include "presets/PresetFolders.h"
#include "presets/PresetTestHelpers.h"

#include <gtest/gtest.h>

using Service::PresetFolders;
using test_support::ScopedEnvironmentVariable;

TEST (PresetFolders, UserFolderLiesUnderTheConfigurationFolderOfHome)
{
    const test_support::TemporaryFolder home;
    const ScopedEnvironmentVariable variable ("HOME", home.get().getFullPathName().toRawUTF8());

    EXPECT_EQ (PresetFolders::getUserPresetsFolder().getFullPathName(), home.get().getFullPathName() + "/.config/Orvilo/Transfer Functions");
}

TEST (PresetFolders, FactoryFolderLiesUnderTheMachineWideDataFolder)
{
    EXPECT_EQ (PresetFolders::getFactoryPresetsFolder().getFullPathName(), "/opt/Orvilo/Transfer Functions");
}

// Without a usable home the framework would answer /.config or a folder in the working directory.
TEST (PresetFolders, FailedLookupGivesNoFolder)
{
    for (const auto* value : { "", "relative/home" })
    {
        SCOPED_TRACE (value);
        const ScopedEnvironmentVariable variable ("HOME", value);
        EXPECT_EQ (PresetFolders::getUserPresetsFolder().getFullPathName(), "");
    }

    // presetsFolderUnder given a default File, whose path is empty, also yields no folder.
    EXPECT_EQ (PresetFolders::presetsFolderUnder (juce::File()).getFullPathName(), "");
}
