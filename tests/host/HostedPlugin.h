#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Steinberg::Vst
{
class IComponent;
} // namespace Steinberg::Vst

namespace host_test
{

/** The bundle's one plug-in description, read once. */
const juce::PluginDescription& veltraneDescription();

/** A new instance of the built plug-in, as a host creates it. */
std::unique_ptr<juce::AudioPluginInstance> createVeltrane (double sampleRate = 48000.0, int blockSize = 512);

/** The plug-in's own VST3 component behind the hosted instance, for calls a host makes without the framework. */
Steinberg::Vst::IComponent* componentOf (juce::AudioPluginInstance& plugin);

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

namespace host_test
{

/** The three trees of the plug-in's state, as a test changes them. */
struct StateTrees
{
    juce::ValueTree parameters, settings, curve;
};

/** A fresh instance's own state bytes (tail included) with its trees changed by `edit`. */
juce::MemoryBlock editedState (juce::AudioPluginInstance& fresh, const std::function<void (StateTrees&)>& edit);

/** A base table's "tableData": the curve sampled at the table's 16384 points. */
juce::MemoryBlock tableDataOf (double (*curve) (double));

/** The curve that craftedState draws. */
double drawnCurve (double x);

/**
    The plug-in's state with the output gain at -6 dB, the given oversampling and DC blocking, and a
    drawn curve in the painting mode: built from a fresh instance's own bytes, tail included.
*/
juce::MemoryBlock craftedState (juce::AudioPluginInstance& fresh, int oversampling, bool dcBlocking = false);

/** What the plug-in keeps of the curve, read from its state: editing mode, odd-symmetry switch, coefficients, base table, spline anchors. */
struct CurveState
{
    int editingMode = -1;
    std::optional<bool> oddSymmetry;
    std::vector<double> coefficients;
    std::vector<double> base;
    std::vector<juce::Point<double>> anchors;

    /** The base table at x = 0.5 over its value at x = 1: the curve's shape, whatever its scale. */
    double baseShape() const;
};

CurveState curveStateOf (const juce::MemoryBlock& componentState);
CurveState curveStateOf (juce::AudioPluginInstance& plugin);

/** Processes blocks of a quiet signal for the given time, as a running host does: a restored curve is rendered, taken and faded in meanwhile. */
void playFor (juce::AudioPluginInstance& plugin, int milliseconds);

} // namespace host_test
