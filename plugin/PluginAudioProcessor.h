#pragma once

#include "editing/TransferFunctionController.h"
#include "engine/TransferFunctionEngine.h"
#include "engine/pipeline/AudioInputRingBuffer.h"
#include "engine/pipeline/AudioPipeline.h"
#include "engine/pipeline/ChainAssembly.h"
#include "plugin/BypassDelayLine.h"
#include "plugin/HostParameter.h"
#include "plugin/LivenessGuard.h"
#include "plugin/PluginSettings.h"
#include "plugin/TransferFunctionStateCache.h"
#include "presets/PresetFolders.h"
#include "presets/PresetManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

/**
    The plug-in's audio processor: owns the parameters, the undo manager, the switch settings, the
    transfer-function engine and the audio chain, and answers the host. Audio runs on the host's
    audio thread; settings and editing on the message thread; state calls on any host thread.
*/
class PluginAudioProcessor : public juce::AudioProcessor
{
public:
    /** Keeps its presets in the machine's preset folders. */
    PluginAudioProcessor();

    /** Keeps its presets in the given folders instead (tests give temporary ones). */
    explicit PluginAudioProcessor (const Service::PresetFolders::Locations& presetFolders);

    ~PluginAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override { return "Veltrane"; }
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void reset() override;
    void processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&) override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override;
    bool supportsDoublePrecisionProcessing() const override { return true; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override; // defined with the editor, in ui/editor
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    /** Message thread (or a restoring host thread): sets the factor index 0..4 without undo. */
    void setOversamplingIndex (int index);

    /** Message thread: the three undoable switch settings; an unchanged value records nothing. */
    void setOversamplingIndexWithUndo (int index);
    void setDCBlockingEnabledWithUndo (bool enabled);
    void setSoftClippingEnabledWithUndo (bool enabled);

    /** The gain factor for a parameter value in decibels: exactly 0 at -100 dB and below. */
    static double decibelsToGain (double decibels) noexcept;

    //==============================================================================
    /** Message thread: the bytes of a preset file of the curve that is heard, harmonics or spline folded into a copy of the base table. */
    void getCurrentPresetData (juce::MemoryBlock& block);

    /** Message thread: resets the curve, the parameters and the editing mode in one undo step "Initialize Preset". */
    void initializePreset();

    //==============================================================================
    // Declared before the parameter tree that records into it, so that it outlives the tree.
    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState parameters;
    PluginSettings settings;
    dsp_core::TransferFunctionEngine transferFunction;
    std::unique_ptr<Service::PresetManager> presetManager;
    std::unique_ptr<transfer_function_editor::Controllers::TransferFunctionController> controller;
    std::function<void()> onTransferFunctionRestored; // message thread; installed by the editor
    std::atomic<int> editingMode { 1 }; // a transfer_function_editor::EditingMode
    dsp_core::audio_pipeline::AudioInputRingBuffer inputRingBuffer;

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    void buildPipeline();
    void updateLatency();
    void updateLatencyLocked();
    void processAudio (juce::AudioBuffer<double>& buffer) noexcept;

    // Tells the host, on the message thread and once for the steps of one pass of its loop, that
    // state of ours beyond the parameters changed, so that the project needs saving.
    void reportStateChangeToHost();

    // Host state.
    juce::ValueTree currentParameterTree() const;
    std::array<const HostParameter*, 3> hostParametersById() const noexcept { return { &mixPercent, &inputGainDb, &outputGainDb }; }
    void restoreParameterValues (const juce::ValueTree& restoredParameters);
    void settleRestoredParameters();
    void restoreTransferFunction (const juce::ValueTree& restoredTransferFunction);
    void postToMessageThread (std::function<void()> step);

    // Presets.
    bool restoreTransferFunctionWithUndo (const void* data, int size, const juce::File& file);
    void loadPresetTable (const std::vector<double>& table, const juce::String& newPath, const juce::String& previousPath, const juce::String& name);
    static juce::String getPresetDisplayName (const juce::ValueTree& tree, const juce::String& filePath);
    void applyPresetTable (const std::vector<double>& table);
    void notifyTransferFunctionRestored() const;

    template <typename Sample>
    void processBypassed (juce::AudioBuffer<Sample>& buffer) noexcept;

    dsp_core::audio_pipeline::AudioPipeline pipeline;
    dsp_core::audio_pipeline::ChainAssembly chain;
    juce::AudioBuffer<double> workBuffer;
    BypassDelayLine bypassDelay;

    // In the order of the parameter tree's children, sorted by id.
    HostParameter mixPercent;
    HostParameter inputGainDb;
    HostParameter outputGainDb;
    std::atomic<int> reportedLatency { 0 };
    std::atomic<bool> stateChangeReportPending { false };

    // Set once prepared: a block before the first prepare passes through untouched.
    std::atomic<bool> prepared { false };
    // Audio thread: the last block was bypassed, so the chain starts afresh at the next one.
    bool bypassedLastBlock = false;

    // Serialises prepare, factor changes and latency reports, which may come from different threads.
    // Never taken by the audio thread.
    std::recursive_mutex latencyMutex;

    // Declared last: destroyed first, so no state request or posted step outlives what it reads.
    TransferFunctionStateCache stateCache;
    LivenessGuard liveness;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginAudioProcessor)
};
