#pragma once

#include <juce_events/juce_events.h>

#include <cstdlib>

namespace bench_support
{

/** The framework's runtime, and a per-user folder of our own for the processor's preset folder; set up once. */
inline void ensureEnvironment()
{
    struct Environment
    {
        Environment()
        {
            const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("veltrane-bench-home");
            home.createDirectory();
            setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        }

        juce::ScopedJuceInitialiser_GUI juce;
    };

    static Environment environment;
}

} // namespace bench_support
