/*
 * Builds the host-facing processor: three host parameters read through HostParameter, the effect
 * chain assembled into pipeline, and one transfer-function model shared by the controller, the
 * state cache and the preset manager. On the audio thread, processAudio loads the parameters and
 * settings into the chain's stages for each block. Single-precision blocks pass through a prepared
 * double work buffer. Bypassed blocks are delayed by the latency last reported to the host. Each
 * settings change goes through an atomic, is undoable and broadcasts a change message, and a
 * state-change report to the host is posted to the message thread, at most one pending at a time,
 * and never runs after destruction.
 */
#include "plugin/PluginAudioProcessor.h"

#include "plugin/PluginSettingsCommand.h"

#include <cmath>

namespace
{
// These ids build the parameter layout and also bind the three HostParameter members, so the two
// uses must match.
const juce::String inputGainId ("inputGain");
const juce::String outputGainId ("outputGain");
const juce::String mixId ("dry_wet_mix");
} // namespace

PluginAudioProcessor::PluginAudioProcessor()
    : PluginAudioProcessor (Service::PresetFolders::getStandardLocations())
{
}

// The HostParameter members look up their parameter in `parameters` while they are being built, so
// `parameters` has to be initialised before them.
PluginAudioProcessor::PluginAudioProcessor (const Service::PresetFolders::Locations& presetFolders)
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , parameters (*this, &undoManager, "PARAMETERS", createParameterLayout())
    , mixPercent (parameters, mixId)
    , inputGainDb (parameters, inputGainId)
    , outputGainDb (parameters, outputGainId)
    , stateCache (transferFunction.getTransferFunction(), [this]
                  {
                      // The controller is created later in this body, so until then the cache gets
                      // default edit settings.
                      if (controller == nullptr)
                          return TransferFunctionStateCache::EditSettings();
                      return TransferFunctionStateCache::EditSettings { controller->getCurrentPresetPath(), controller->isOddSymmetryEnabled() }; })
{
    // The preset manager saves through getCurrentPresetData and loads with undo. Its path callback
    // gives an empty string while there is no controller.
    presetManager = std::make_unique<Service::PresetManager> (
        [this] (juce::MemoryBlock& block)
        { getCurrentPresetData (block); },
        [this] (const void* data, int size, const juce::File& file)
        { return restoreTransferFunctionWithUndo (data, size, file); },
        [this]
        { return controller != nullptr ? controller->getCurrentPresetPath() : juce::String(); },
        "tfunc",
        presetFolders.factory,
        presetFolders.user);

    buildPipeline();
    controller = std::make_unique<transfer_function_editor::Controllers::TransferFunctionController> (transferFunction.getTransferFunction(), &undoManager);
    controller->onStepCompleted = [this]
    {
        // A step may change the odd-symmetry switch alone, which the model's version does not show.
        stateCache.settingsChanged();
        reportStateChangeToHost();
    };

    // The state cache reads the model once before the engine's timers can write it.
    stateCache.start();
    transferFunction.startRendering();
}

PluginAudioProcessor::~PluginAudioProcessor()
{
    // No posted step of ours runs from here on, whatever thread the host destroys us on.
    liveness.invalidate();
}

juce::AudioProcessorValueTreeState::ParameterLayout PluginAudioProcessor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // Both gains range from -36 to 36 dB with a default of 0 dB, which is unity. The mix ranges
    // from 0 to 100 percent with a default of 100.
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { inputGainId, 0 }, "Input Gain", -36.0f, 36.0f, 0.0f));
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { outputGainId, 0 }, "Output Gain", -36.0f, 36.0f, 0.0f));
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { mixId, 0 }, "Dry/Wet Mix", 0.0f, 100.0f, 100.0f));
    return layout;
}

void PluginAudioProcessor::buildPipeline()
{
    // assemble puts the stages into pipeline and returns the handles that processAudio and
    // updateLatencyLocked use to reach single stages.
    chain = dsp_core::audio_pipeline::ChainAssembly::assemble (pipeline, transferFunction, inputRingBuffer);
}

//==============================================================================
bool PluginAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    // Mono or stereo is accepted only when input and output match, so stereo in with mono out is
    // refused.
    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}

void PluginAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // The lock is held for the whole prepare, so updateLatency cannot run between the resizing and
    // the latency report.
    const std::lock_guard<std::recursive_mutex> lock (latencyMutex);
    // A zero or negative block size still gets one-sample buffers.
    const int preparedSize = juce::jmax (1, maximumExpectedSamplesPerBlock);
    const int numChannels = juce::jmax (getTotalNumInputChannels(), getTotalNumOutputChannels());

    transferFunction.getLUTBank().setSampleRate (sampleRate);
    transferFunction.getLUTBank().startWithoutCrossfade();
    inputRingBuffer.prepare (getTotalNumInputChannels());
    pipeline.prepareToPlay (sampleRate, preparedSize);

    // Single-precision blocks go through here; larger ones are taken in pieces of this size.
    workBuffer.setSize (juce::jmax (1, numChannels), preparedSize);
    // The line is sized here, off the audio thread. The delay it gets later is reportedLatency,
    // clamped to this size.
    bypassDelay.prepare (numChannels, pipeline.getMaximumLatencyInSamples());

    chain.oversamplingWrapper->setFactorIndex (settings.oversamplingIndex.load());
    updateLatencyLocked();

    // Nothing heard before this prepare reaches the blocks after it.
    pipeline.reset();
    bypassedLastBlock = false;
    // prepared is set last, so a callback that sees it true finds every buffer already sized.
    prepared = true;
}

void PluginAudioProcessor::reset()
{
    // The host stopped processing: the next block starts from silence, as after a prepare.
    pipeline.reset();
    // The bypass line is cleared too, so a later bypass does not replay audio from before the
    // stop.
    bypassDelay.reset();
    bypassedLastBlock = false;
}

void PluginAudioProcessor::updateLatency()
{
    const std::lock_guard<std::recursive_mutex> lock (latencyMutex);
    updateLatencyLocked();
}

void PluginAudioProcessor::updateLatencyLocked()
{
    // The stored oversampling index is applied first, so the latency read next belongs to the
    // current factor.
    chain.oversamplingWrapper->setFactorIndex (settings.oversamplingIndex.load());

    const int latency = pipeline.getLatencyInSamples();

    // The latency is reported only when it changes. reportedLatency, which the bypass path reads,
    // and the host's latency are updated together.
    if (latency != getLatencySamples())
    {
        reportedLatency.store (latency);
        setLatencySamples (latency);
    }
}

//==============================================================================
double PluginAudioProcessor::decibelsToGain (double decibels) noexcept
{
    // Anything at or below -100 dB gives silence; otherwise the gain is 10^(dB/20). For example, 6
    // dB gives about 1.995 and -36 dB about 0.0158.
    return decibels > -100.0 ? std::pow (10.0, decibels * 0.05) : 0.0;
}

void PluginAudioProcessor::processAudio (juce::AudioBuffer<double>& buffer) noexcept
{
    const juce::ScopedNoDenormals noDenormals;

    // Leaving bypass, the chain starts afresh instead of from what it held before the bypass.
    if (bypassedLastBlock)
    {
        pipeline.reset();
        bypassedLastBlock = false;
    }

    // Recorded so that bypass, when it comes, continues from the input just heard.
    bypassDelay.write (buffer);

    // The values are read for each block through HostParameter, so a non-finite or out-of-range
    // value never reaches the stages.
    chain.inputGainStage->setGainLinear (decibelsToGain (static_cast<double> (inputGainDb.read())));
    chain.outputGainStage->setGainLinear (decibelsToGain (static_cast<double> (outputGainDb.read())));
    // The percent becomes a 0..1 mix: 50 gives 0.5.
    chain.dryWetStage->setMix (juce::jlimit (0.0, 1.0, static_cast<double> (mixPercent.read()) / 100.0));
    chain.dcBlockingFilter->setEnabled (settings.dcBlockingEnabled.load());
    chain.softClippingStage->setEnabled (settings.softClippingEnabled.load());

    pipeline.process (buffer);
}

void PluginAudioProcessor::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    // Before the first prepare, the block passes through unchanged.
    if (prepared.load())
        processAudio (buffer);
}

void PluginAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Before the first prepare there is no work buffer to go through.
    if (! prepared.load())
        return;

    const juce::ScopedNoDenormals noDenormals;
    // Channels beyond the work buffer's count are left as the host gave them.
    const int numChannels = juce::jmin (buffer.getNumChannels(), workBuffer.getNumChannels());
    const int numSamples = buffer.getNumSamples();
    const int pieceSize = workBuffer.getNumSamples();

    // Blocks longer than prepared go through the prepared work buffer in pieces.
    for (int start = 0; start < numSamples; start += pieceSize)
    {
        // The last piece takes the remainder. 1000 samples with a prepared size of 256 go through
        // as 256, 256, 256 and 232.
        const int length = juce::jmin (pieceSize, numSamples - start);
        // This buffer refers to the work buffer's memory, cut to the length of this piece.
        juce::AudioBuffer<double> piece (workBuffer.getArrayOfWritePointers(), numChannels, length);

        for (int channel = 0; channel < numChannels; ++channel)
        {
            const auto* source = buffer.getReadPointer (channel, start);
            auto* target = piece.getWritePointer (channel);
            for (int i = 0; i < length; ++i)
                target[i] = static_cast<double> (source[i]);
        }

        processAudio (piece);

        for (int channel = 0; channel < numChannels; ++channel)
        {
            const auto* source = piece.getReadPointer (channel);
            auto* target = buffer.getWritePointer (channel, start);
            for (int i = 0; i < length; ++i)
                target[i] = static_cast<float> (source[i]);
        }
    }
}

template <typename Sample>
void PluginAudioProcessor::processBypassed (juce::AudioBuffer<Sample>& buffer) noexcept
{
    if (! prepared.load())
        return;

    // The block is delayed by the latency last reported to the host, so bypassed audio lines up in
    // time with processed audio.
    bypassDelay.process (buffer, reportedLatency.load());
    // This makes the next processed block reset the pipeline.
    bypassedLastBlock = true;
}

void PluginAudioProcessor::processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    processBypassed (buffer);
}

void PluginAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processBypassed (buffer);
}

//==============================================================================
void PluginAudioProcessor::reportStateChangeToHost()
{
    // Reports are coalesced: while one is posted and has not yet run, later calls return here.
    if (stateChangeReportPending.exchange (true))
        return;

    const bool posted = juce::MessageManager::callAsync (liveness.guard ([this]
                                                                         {
                                                                             // The flag is cleared before the host update, so a
                                                                             // change made during the update posts a new report.
                                                                             stateChangeReportPending = false;
                                                                             updateHostDisplay (ChangeDetails().withNonParameterStateChanged (true)); }));
    // If posting fails, the flag is cleared so that a later call can try again.
    if (! posted)
        stateChangeReportPending = false;
}

//==============================================================================
void PluginAudioProcessor::setOversamplingIndex (int index)
{
    // The index is stored clamped to 0..maxOversamplingIndex. Latency is recomputed under the lock
    // before listeners hear of the change.
    settings.oversamplingIndex.store (juce::jlimit (0, PluginSettings::maxOversamplingIndex, index));
    updateLatency();
    settings.broadcaster.sendChangeMessage();
}

void PluginAudioProcessor::setOversamplingIndexWithUndo (int index)
{
    // The index is clamped before the comparison, so a request that clamps to the current index
    // records no undo step.
    const int newIndex = juce::jlimit (0, PluginSettings::maxOversamplingIndex, index);
    const int oldIndex = settings.oversamplingIndex.load();

    if (newIndex == oldIndex)
        return;

    setOversamplingIndex (newIndex);

    const juce::String name ("Change Oversampling");
    undoManager.beginNewTransaction (name);
    undoManager.perform (new Commands::PluginSettingsCommand (
        name,
        [this, newIndex] (bool)
        { setOversamplingIndex (newIndex); },
        [this, oldIndex] (bool)
        { setOversamplingIndex (oldIndex); }));
    // The host hears only of real changes; an unchanged index has already returned above.
    reportStateChangeToHost();
}

namespace
{
/** Records an undoable switch of one flag; nothing, and false, when it already holds the value. */
bool setFlagWithUndo (juce::UndoManager& undoManager,
                      PluginSettings& settings,
                      std::atomic<bool>& flag,
                      bool enabled,
                      const char* enableName,
                      const char* disableName)
{
    const bool old = flag.load();

    // When the flag already holds the value, nothing is recorded and false is returned, so the
    // caller reports no state change.
    if (enabled == old)
        return false;

    // The undo actions copy `set`, which refers to settings and the flag, so both must live as
    // long as the undo history does.
    const auto set = [&settings, &flag] (bool value)
    {
        flag.store (value);
        settings.broadcaster.sendChangeMessage();
    };

    set (enabled);

    const juce::String name (enabled ? enableName : disableName);
    undoManager.beginNewTransaction (name);
    undoManager.perform (new Commands::PluginSettingsCommand (
        name,
        [set, enabled] (bool)
        { set (enabled); },
        [set, old] (bool)
        { set (old); }));
    return true;
}
} // namespace

void PluginAudioProcessor::setDCBlockingEnabledWithUndo (bool enabled)
{
    // Only a flag that actually changed is reported to the host.
    if (setFlagWithUndo (undoManager, settings, settings.dcBlockingEnabled, enabled, "Enable DC Block", "Disable DC Block"))
        reportStateChangeToHost();
}

void PluginAudioProcessor::setSoftClippingEnabledWithUndo (bool enabled)
{
    if (setFlagWithUndo (undoManager, settings, settings.softClippingEnabled, enabled, "Enable Soft Clip", "Disable Soft Clip"))
        reportStateChangeToHost();
}
