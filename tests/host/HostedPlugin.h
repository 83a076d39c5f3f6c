#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace host_test
{

/** The bundle's one plug-in description, read once. */
const juce::PluginDescription& veltraneDescription();

/** A new instance of the built plug-in, as a host creates it. */
std::unique_ptr<juce::AudioPluginInstance> createVeltrane (double sampleRate = 48000.0, int blockSize = 512);

/** The names in the program list that the plug-in publishes through the VST3 unit interface. */
juce::StringArray publishedProgramNames (juce::AudioPluginInstance& plugin);

} // namespace host_test

namespace host_test
{

/** The plug-in's own state bytes (what its getStateInformation wrote, with the framework's tail), as the host keeps them. */
juce::MemoryBlock componentStateOf (juce::AudioPluginInstance& plugin);

/** Hands the plug-in its own state bytes, as a host does when it loads a project. */
void setComponentState (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& componentState);

} // namespace host_test
