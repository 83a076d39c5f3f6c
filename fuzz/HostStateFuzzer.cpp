// libFuzzer target over the processor's host-state restore: any bytes a host hands over. Besides
// crashes, leaks, undefined behaviour and large allocations, it traps when the state the processor
// writes afterwards is not three whole trees that it accepts again unchanged.
#include "plugin/PluginAudioProcessor.h"
#include "presets/ValueTreeScanner.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace
{
void check (bool condition)
{
    if (! condition)
        std::abort();
}

/** The framework's runtime and one processor, kept for the whole run; HOME points at a folder of its own. */
struct Fixture
{
    Fixture()
    {
        const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("veltrane-fuzz-home");
        home.createDirectory();
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        processor = std::make_unique<PluginAudioProcessor>();
    }

    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<PluginAudioProcessor> processor;
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

juce::MemoryBlock stateOf (PluginAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = *fixture().processor;

    // This thread is the message thread: the restore completes before the call returns.
    processor.setStateInformation (data, static_cast<int> (size));

    const auto written = stateOf (processor);
    Service::ValueTreeScanner scanner (written.getData(), written.getSize());
    for (int tree = 0; tree < 3; ++tree)
        check (scanner.readNextTree().isValid());
    check (scanner.getNumBytesRemaining() == 0);

    processor.setStateInformation (written.getData(), static_cast<int> (written.getSize()));
    check (stateOf (processor) == written);
    return 0;
}
