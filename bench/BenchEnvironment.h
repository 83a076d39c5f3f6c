#pragma once

#include <juce_events/juce_events.h>

#include <cstdlib>

namespace bench_support
{

/**
    A per-user folder of our own for the processor's preset folder; set up once. The framework's
    runtime is main's (BenchMain.cpp): held in a static here, it would be shut down at exit after
    the framework's own statics made later (its list of objects deleted at shutdown) were gone.
*/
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
    };

    static Environment environment;
}

} // namespace bench_support
