#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

// Every benchmark program's main: the framework's runtime lives exactly as long as the run. It is
// set up before the first benchmark and shut down before main returns, while the framework's own
// statics (the list of objects deleted at shutdown among them) are still alive, as a host shuts the
// plug-in's framework down before it unloads the bundle.
int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
