#include "support/TestDisplay.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

// Hosts the bundle with the framework's message manager, with HOME in a fresh temporary folder so
// that the plug-in's preset folders never touch the user's own.
int main (int argc, char** argv)
{
    test_support::keepOffUnrelatedXServers();
    ::testing::InitGoogleTest (&argc, argv);

    const auto home = juce::File::createTempFile ("veltrane-host-home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juceInitialiser;
        result = RUN_ALL_TESTS();
    }

    home.deleteRecursively();
    return result;
}
