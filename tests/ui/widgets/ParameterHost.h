/*
 * A minimal audio processor that exists only to own an AudioProcessorValueTreeState, so widget
 * tests can attach to host parameters without a real plug-in. The constructor builds the tree from
 * a layout, by default mixerLayout. set() moves a parameter as a host would, notifying listeners.
 * Every audio, program and state override is empty, because tests use only the parameter tree.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace ui_test
{

/**
    A processor that only holds a parameter tree, for widgets that read host parameters: by default
    the plug-in's three, "inputGain" and "outputGain" (-36..36 dB) and "dry_wet_mix" (0..100 %).
*/
class ParameterHost : public juce::AudioProcessor
{
public:
    // Parameter ids and ranges follow the shown calls: both gains default to 0 dB and the mix
    // defaults to 100.
    static juce::AudioProcessorValueTreeState::ParameterLayout mixerLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        // Version hint 1 on each ParameterID, as the framework's parameter ids carry one.
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "inputGain", 1 }, "Input Gain", -36.0f, 36.0f, 0.0f));
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "outputGain", 1 }, "Output Gain", -36.0f, 36.0f, 0.0f));
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "dry_wet_mix", 1 }, "Dry/Wet Mix", 0.0f, 100.0f, 100.0f));
        return layout;
    }

    // undoManager is declared before parameters, so it is constructed first and its address is
    // ready when the tree is built; reordering the members would break that.
    explicit ParameterHost (juce::AudioProcessorValueTreeState::ParameterLayout layout = mixerLayout())
        : parameters (*this, &undoManager, "PARAMETERS", std::move (layout))
    {
    }

    /** Sets a parameter in its own units, as a host or a knob does. */
    void set (const char* id, float value)
    {
        auto* parameter = parameters.getParameter (id);
        // Converts from the parameter's own units to its 0..1 range first, so set ("inputGain",
        // 0.0f) stores 0.5 and set ("dry_wet_mix", 50.0f) stores 0.5.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    // The remaining overrides only make the class concrete: no audio, no MIDI, no editor, one
    // program and no saved state.
    const juce::String getName() const override { return "ParameterHost"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState parameters;
};

} // namespace ui_test
