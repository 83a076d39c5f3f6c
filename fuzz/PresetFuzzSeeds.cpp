// Writes the seed corpus for the preset fuzzer into the folder named on the command line: presets
// as the plug-in saves them (the processor's own save path, about 84 KB for a curved line) and
// small hand-made trees.
#include "plugin/PluginAudioProcessor.h"
#include "presets/PresetFormat.h"

#include <cmath>
#include <cstdlib>
#include <iostream>

namespace
{
// Evenly spaced values from -1 to 1 inclusive: for size 16, entry i is -1 + 2i/15, so entry 0 is
// -1, entry 15 is 1 and the step is 0.1333. It is only called with 16 here.
std::vector<double> ramp (int size)
{
    std::vector<double> table (static_cast<size_t> (size));
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = -1.0 + 2.0 * static_cast<double> (i) / static_cast<double> (size - 1);
    return table;
}

// Serializes the trees one after another into one block, with no count or separator between them,
// which is the layout the value-tree scanner walks one tree at a time.
juce::MemoryBlock bytesOf (std::initializer_list<juce::ValueTree> trees)
{
    juce::MemoryOutputStream out;
    for (const auto& tree : trees)
        tree.writeToStream (out);
    return out.getMemoryBlock();
}

/** A preset of 16 samples stored without compression. */
juce::ValueTree uncompressedPreset()
{
    const auto samples = ramp (16);
    // The raw bytes of the 16 doubles, 128 in all, become a binary property of the base layer.
    juce::MemoryBlock raw (samples.data(), samples.size() * sizeof (double));

    juce::ValueTree base ("baseLayer");
    // The data is marked as stored without compression, so this seed carries the samples as plain
    // bytes next to the serializer's own output.
    base.setProperty ("compression", "none", nullptr);
    base.setProperty ("data", raw, nullptr);
    juce::ValueTree transferFunction ("transferFunction");
    // The table size matches the 16 samples written into the data, so this tree is consistent as
    // well as small.
    transferFunction.setProperty ("tableSize", 16, nullptr);
    transferFunction.appendChild (base, nullptr);
    juce::ValueTree preset ("Preset");
    preset.setProperty ("formatVersion", 3, nullptr);
    preset.appendChild (transferFunction, nullptr);
    return preset;
}

/** Presets saved by a processor from a drawn curve, from harmonics folded into the table and from a spline. */
std::vector<std::pair<const char*, juce::MemoryBlock>> savedPresets()
{
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("veltrane-fuzz-home");
    home.createDirectory();
    // This is set before the processor below exists, so that the processor sees a home folder
    // under the temp directory.
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    // The runtime lives until this function returns, which covers every save below.
    const juce::ScopedJuceInitialiser_GUI juce;
    PluginAudioProcessor processor;
    auto& model = processor.transferFunction.getTransferFunction();
    std::vector<std::pair<const char*, juce::MemoryBlock>> presets;

    const auto save = [&] (const char* name)
    {
        juce::MemoryBlock block;
        // This is the same call the preset manager's save callback makes, so these bytes are what
        // the plug-in writes to a preset file.
        processor.getCurrentPresetData (block);
        presets.emplace_back (name, block);
    };

    using RenderMode = dsp_core::LayeredTransferFunction::RenderMode;
    // Each seed is taken in a different render mode, so the three presets differ in the layer they
    // were made from.
    model.setRenderMode (RenderMode::Base);
    {
        // The batch scope ends at the closing brace, before save reads the model. Each entry gets
        // tanh(3x) at that entry's x.
        const dsp_core::LayeredTransferFunction::BatchScope batch (model);
        for (int i = 0; i < model.getTableSize(); ++i)
            model.setBaseLayerValue (i, std::tanh (3.0 * model.indexToX (i)));
    }
    save ("saved-drawn");

    model.setRenderMode (RenderMode::Harmonic);
    // There are two harmonic coefficients, one of them negative.
    model.setCoefficient (3, 0.3);
    model.setCoefficient (8, -0.1);
    save ("saved-harmonics");

    model.setRenderMode (RenderMode::Spline);
    // There are four anchors from -1 to 1. Only the third sets the boolean and numeric fields that
    // the others leave at false and 0.0, so both forms of an anchor appear in the seed.
    model.getSplineLayer().setAnchors ({ { -1.0, -0.8, false, 0.0 }, { -0.2, 0.3, false, 0.0 }, { 0.4, -0.1, true, 2.0 }, { 1.0, 0.9, false, 0.0 } });
    save ("saved-spline");
    return presets;
}

/** Three trees back to back, with every kind of value, shaped like a host state. */
juce::MemoryBlock stateLikeTrees()
{
    // The ids are the processor's three parameter ids, each with a value of 0.5.
    juce::ValueTree parameters ("PARAMETERS");
    for (const auto* id : { "inputGain", "outputGain", "dry_wet_mix" })
    {
        juce::ValueTree parameter ("PARAM");
        parameter.setProperty ("id", id, nullptr);
        parameter.setProperty ("value", 0.5, nullptr);
        parameters.appendChild (parameter, nullptr);
    }

    // This holds an int property and two bool properties, one true and one false.
    juce::ValueTree settings ("PluginSettings");
    settings.setProperty ("oversamplingIndex", 2, nullptr);
    settings.setProperty ("dcBlockingEnabled", true, nullptr);
    settings.setProperty ("softClippingEnabled", false, nullptr);

    juce::ValueTree model ("LayeredTransferFunction");
    // An array property and a version of 2^40 (1099511627776), which needs more than 32 bits,
    // bring those value kinds into the corpus.
    model.setProperty ("coefficients", juce::Array<juce::var> { 1.0, 0.0, 0.5 }, nullptr);
    model.setProperty ("version", juce::int64 (1) << 40, nullptr);
    juce::ValueTree base ("BaseLayer");
    // A 64-byte binary property, the size of eight doubles.
    base.setProperty ("data", juce::MemoryBlock (64), nullptr);
    model.appendChild (base, nullptr);

    return bytesOf ({ parameters, settings, model });
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        // Exit code 2 means wrong usage. It is kept apart from 1, which reports a failed write
        // below.
        std::cerr << "usage: " << argv[0] << " <seed folder>\n";
        return 2;
    }

    // A relative argument is resolved against the working directory.
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    folder.createDirectory();

    // A 16-entry ramp is passed through the preset serializer and stored under the zlib seed name.
    const auto small = Service::serializePreset (ramp (16), 16).data;

    // The three presets saved by the processor come first. savedPresets starts and ends its own
    // framework runtime.
    auto seeds = savedPresets();
    seeds.emplace_back ("preset-16-zlib", small);
    seeds.emplace_back ("preset-16-none", bytesOf ({ uncompressedPreset() }));
    seeds.emplace_back ("state-like-trees", stateLikeTrees());

    // The loop stops at the first file that cannot be written and returns 1. Files written before
    // it stay in the folder.
    for (const auto& [name, bytes] : seeds)
        if (! folder.getChildFile (name).replaceWithData (bytes.getData(), bytes.getSize()))
            return 1;

    return 0;
}
