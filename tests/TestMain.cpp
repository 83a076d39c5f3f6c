#include "support/TestDisplay.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// Starts JUCE's message manager so that timers and posted calls can run inside tests.
int main (int argc, char** argv)
{
    test_support::keepOffUnrelatedXServers();
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}
