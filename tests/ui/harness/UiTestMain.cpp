#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Starts JUCE's GUI runtime (message manager, desktop, fonts) for the editor tests; no display is needed.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}
