#include "support/TestDisplay.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <dlfcn.h>

// JUCE opens the X libraries at run time and unloads them at shutdown, taking with them the
// globals through which Xlib still holds its allocations; LeakSanitizer would then report those
// as leaks. Keeping the libraries mapped keeps the report to what is really lost.
static void keepXLibrariesMapped()
{
    for (const auto* name : { "libX11.so.6", "libXext.so.6", "libXcursor.so.1", "libXinerama.so.1", "libXrender.so.1", "libXrandr.so.2" })
        dlopen (name, RTLD_NOW | RTLD_NODELETE);
}

// Starts JUCE's GUI runtime (message manager, desktop, fonts) for the editor tests; no display is needed.
int main (int argc, char** argv)
{
    test_support::keepOffUnrelatedXServers();
    ::testing::InitGoogleTest (&argc, argv);
    if (test_support::hasDisplay())
        keepXLibrariesMapped();

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}
