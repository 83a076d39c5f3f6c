#pragma once

#include "plugin/PluginAudioProcessor.h"

#include <initializer_list>
#include <optional>
#include <vector>

namespace plugin_test
{

/** The processor's state bytes. */
inline juce::MemoryBlock stateOf (PluginAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

/** Trees written back to back, as a host hands them over. */
inline juce::MemoryBlock blobOf (std::initializer_list<juce::ValueTree> trees)
{
    juce::MemoryBlock block;
    {
        juce::MemoryOutputStream stream (block, false);
        for (const auto& tree : trees)
            tree.writeToStream (stream);
    }
    return block;
}

/** The trees a state blob holds, read without checks (the blobs come from our own code). */
inline std::vector<juce::ValueTree> treesOf (const juce::MemoryBlock& block)
{
    std::vector<juce::ValueTree> trees;
    juce::MemoryInputStream stream (block, false);
    while (! stream.isExhausted())
        trees.push_back (juce::ValueTree::readFromStream (stream));
    return trees;
}

/** The state with its odd-symmetry switch set as given; none: as written before the state kept the switch. */
inline juce::MemoryBlock withOddSymmetrySwitch (const juce::MemoryBlock& state, std::optional<bool> switchOn)
{
    auto trees = treesOf (state);
    if (switchOn.has_value())
        trees.at (2).setProperty ("oddSymmetryEnabled", *switchOn, nullptr);
    else
        trees.at (2).removeProperty ("oddSymmetryEnabled", nullptr);
    return blobOf ({ trees.at (0), trees.at (1), trees.at (2) });
}

inline void setParameter (PluginAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.parameters.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

inline float parameterValue (PluginAudioProcessor& processor, const char* id)
{
    return processor.parameters.getRawParameterValue (id)->load();
}

/** Writes base sample i = f(x_i) in one batch and renders nothing. */
template <typename Function>
void drawCurve (dsp_core::LayeredTransferFunction& model, Function&& f)
{
    const dsp_core::LayeredTransferFunction::BatchScope batch (model);
    for (int i = 0; i < model.getTableSize(); ++i)
        model.setBaseLayerValue (i, f (model.indexToX (i)));
}

} // namespace plugin_test
