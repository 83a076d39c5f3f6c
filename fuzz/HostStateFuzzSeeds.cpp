// Writes a small seed corpus for the host-state fuzzer into the folder named on the command line:
// the state of a new processor, of one with every part changed, and a parameter tree alone whose
// values are the largest doubles, a bit away from infinity and NaN.
#include "plugin/PluginAudioProcessor.h"

#include <cstdlib>
#include <iostream>
#include <limits>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: host_state_fuzz_seeds <folder>\n";
        return 2;
    }

    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    folder.createDirectory();
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("veltrane-fuzz-home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    juce::ScopedJuceInitialiser_GUI juce;
    PluginAudioProcessor processor;

    const auto write = [&] (const char* name)
    {
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        folder.getChildFile (name).replaceWithData (state.getData(), state.getSize());
    };

    write ("new-processor");

    auto& model = processor.transferFunction.getTransferFunction();
    model.setCoefficient (3, 0.25);
    model.getSplineLayer().setAnchors ({ { -1.0, -1.0, false, 0.0 }, { 0.0, 0.2, false, 0.0 }, { 1.0, 1.0, false, 0.0 } });
    processor.setOversamplingIndex (3);
    processor.settings.dcBlockingEnabled = false;
    processor.editingMode = 2;
    processor.controller->setCurrentPresetPath ("/presets/Seed.tfunc");
    write ("changed-processor");

    // Only the parameter tree, so that a mutation lands in one of its values often.
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    auto parameters = juce::ValueTree::readFromData (state.getData(), state.getSize());

    double extreme = std::numeric_limits<double>::max();
    for (auto parameter : parameters)
    {
        parameter.setProperty ("value", extreme, nullptr);
        extreme = -extreme;
    }

    juce::MemoryOutputStream extremes;
    parameters.writeToStream (extremes);
    folder.getChildFile ("extreme-parameters").replaceWithData (extremes.getData(), extremes.getDataSize());
    return 0;
}
