// libFuzzer target over the processor's host-state restore: any bytes a host hands over. Besides
// crashes, leaks, undefined behaviour and large allocations, it traps when the block played after
// the restore is not finite, when a parameter is left outside its range, and when the state the
// processor writes afterwards is not three whole trees that it accepts again unchanged.
#include "plugin/PluginAudioProcessor.h"
#include "presets/ValueTreeScanner.h"

#include <cmath>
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

constexpr int blockSize = 64;

/** The framework's runtime and one prepared processor, kept for the whole run; HOME points at a folder of its own. */
struct Fixture
{
    Fixture()
    {
        const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("veltrane-fuzz-home");
        home.createDirectory();
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        processor = std::make_unique<PluginAudioProcessor>();
        processor->prepareToPlay (48000.0, blockSize);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<PluginAudioProcessor> processor;
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

/** A loud block through the processor in both precisions; every sample that comes out is finite. */
void checkTheSound (PluginAudioProcessor& processor)
{
    juce::AudioBuffer<double> twice (2, blockSize);
    juce::AudioBuffer<float> single (2, blockSize);
    juce::MidiBuffer midi;

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
        {
            const double x = 0.9 * std::sin (0.2 * i + c);
            twice.setSample (c, i, x);
            single.setSample (c, i, static_cast<float> (x));
        }

    processor.processBlock (twice, midi);
    processor.processBlock (single, midi);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            check (std::isfinite (twice.getSample (c, i)) && std::isfinite (single.getSample (c, i)));
}

/** Every host parameter holds a finite value inside its range. */
void checkTheParameters (PluginAudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
    {
        const auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        check (ranged != nullptr);
        const float value = processor.parameters.getRawParameterValue (ranged->paramID)->load();
        const auto& range = ranged->getNormalisableRange();
        check (std::isfinite (value) && value >= range.start && value <= range.end);
    }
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
    checkTheParameters (processor);
    checkTheSound (processor);

    const auto written = stateOf (processor);
    Service::ValueTreeScanner scanner (written.getData(), written.getSize());
    for (int tree = 0; tree < 3; ++tree)
        check (scanner.readNextTree().isValid());
    check (scanner.getNumBytesRemaining() == 0);

    processor.setStateInformation (written.getData(), static_cast<int> (written.getSize()));
    check (stateOf (processor) == written);
    return 0;
}
