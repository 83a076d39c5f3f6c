#include "plugin/PluginAudioProcessor.h"

#include "editing/EditingMode.h"
#include "engine/NumericGuards.h"
#include "presets/ValueTreeScanner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

// The host's state: the parameter tree, "PluginSettings" and the transfer function with the editing
// mode and the preset path, written back to back.

namespace
{
// How long a host thread waits for the message thread to replace the parameters; a busy message
// thread replaces them later.
constexpr int parameterRestoreWaitMs = 2000;

const juce::Identifier parametersType ("PARAMETERS");
const juce::Identifier parameterType ("PARAM");
const juce::Identifier settingsType ("PluginSettings");
const juce::Identifier transferFunctionType ("LayeredTransferFunction");
const juce::Identifier oversamplingId ("oversampling");
const juce::Identifier dcBlockingId ("dcBlocking");
const juce::Identifier softClippingId ("softClipping");
const juce::Identifier editingModeId ("editingMode");
const juce::Identifier currentPresetPathId ("currentPresetPath");

using transfer_function_editor::EditingMode;

/** The stored editing mode of a restored tree: Harmonic when absent or outside the four modes. */
int editingModeOf (const juce::ValueTree& tree)
{
    if (! tree.hasProperty (editingModeId))
        return static_cast<int> (EditingMode::Harmonic);

    const auto value = static_cast<double> (tree[editingModeId]);
    const int mode = std::isfinite (value) ? dsp_core::limitedInt (value, -1, 4) : -1;
    return mode >= static_cast<int> (EditingMode::Draw) && mode <= static_cast<int> (EditingMode::Equation)
               ? mode
               : static_cast<int> (EditingMode::Harmonic);
}

dsp_core::LayeredTransferFunction::RenderMode renderModeFor (int editingMode)
{
    using RenderMode = dsp_core::LayeredTransferFunction::RenderMode;

    if (editingMode == static_cast<int> (EditingMode::Harmonic))
        return RenderMode::Harmonic;

    if (editingMode == static_cast<int> (EditingMode::Spline))
        return RenderMode::Spline;

    return RenderMode::Base;
}

bool onMessageThread()
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    return messageManager == nullptr || messageManager->isThisTheMessageThread();
}
} // namespace

//==============================================================================
juce::ValueTree PluginAudioProcessor::currentParameterTree() const
{
    {
        const std::lock_guard<std::mutex> lock (pendingParametersLock);
        if (pendingParameterRestores > 0)
            return pendingParameters;
    }

    // Built from the parameters' own atomic values, so that no thread touches the parameter tree or
    // the undo manager here; children in the order the framework keeps them, sorted by id.
    std::array<juce::String, 3> ids { "dry_wet_mix", "inputGain", "outputGain" };
    juce::ValueTree tree (parametersType);

    for (const auto& id : ids)
    {
        juce::ValueTree parameter (parameterType);
        parameter.setProperty ("id", id, nullptr);
        parameter.setProperty ("value", static_cast<double> (parameters.getRawParameterValue (id)->load()), nullptr);
        tree.appendChild (parameter, nullptr);
    }

    return tree;
}

void PluginAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::MemoryOutputStream stream (destData, true);

    currentParameterTree().writeToStream (stream);

    juce::ValueTree settingsTree (settingsType);
    settingsTree.setProperty (oversamplingId, settings.oversamplingIndex.load(), nullptr);
    settingsTree.setProperty (dcBlockingId, settings.dcBlockingEnabled.load(), nullptr);
    settingsTree.setProperty (softClippingId, settings.softClippingEnabled.load(), nullptr);
    settingsTree.writeToStream (stream);

    const auto entry = stateCache.read();
    auto transferFunctionTree = entry.model.createCopy();
    transferFunctionTree.setProperty (editingModeId, editingMode.load(), nullptr);
    if (controller != nullptr)
        transferFunctionTree.setProperty (currentPresetPathId, entry.presetPath, nullptr);
    transferFunctionTree.writeToStream (stream);
}

void PluginAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return;

    // The whole blob is checked before anything is applied: up to three whole trees back to back.
    Service::ValueTreeScanner scanner (data, static_cast<size_t> (sizeInBytes));
    std::array<juce::ValueTree, 3> trees;
    size_t count = 0;

    while (count < trees.size() && scanner.getNumBytesRemaining() > 0)
    {
        auto tree = scanner.readNextTree();
        if (! tree.isValid())
            return;
        trees[count++] = std::move (tree);
    }

    const auto& restoredParameters = trees[0];
    const auto& settingsTree = trees[1];
    const auto restoredTransferFunction = trees[2].hasType (transferFunctionType) ? trees[2] : juce::ValueTree();

    // The parameter tree is replaced on the message thread, because the replacement clears the undo
    // history there; the host waits for it, so that its later parameter changes come after it.
    if (restoredParameters.isValid())
    {
        {
            const std::lock_guard<std::mutex> lock (pendingParametersLock);
            pendingParameters = restoredParameters;
            ++pendingParameterRestores;
        }

        auto replaced = std::make_shared<juce::WaitableEvent>();
        postToMessageThread ([this, restoredParameters, replaced]
                             {
                                 restoreParameters (restoredParameters);
                                 replaced->signal(); });
        replaced->wait (parameterRestoreWaitMs);
    }

    if (settingsTree.hasType (settingsType))
    {
        const std::lock_guard<std::recursive_mutex> lock (latencyMutex);
        const auto oversampling = settingsTree.getProperty (oversamplingId, 0);
        settings.oversamplingIndex = dsp_core::limitedInt (static_cast<double> (oversampling), 0, PluginSettings::maxOversamplingIndex);
        settings.dcBlockingEnabled = static_cast<bool> (settingsTree.getProperty (dcBlockingId, true));
        settings.softClippingEnabled = static_cast<bool> (settingsTree.getProperty (softClippingId, true));
        updateLatencyLocked();
        settings.broadcaster.sendChangeMessage();
    }

    if (restoredTransferFunction.isValid())
    {
        editingMode = editingModeOf (restoredTransferFunction);

        std::optional<juce::String> path;
        if (restoredTransferFunction.hasProperty (currentPresetPathId))
            path = restoredTransferFunction[currentPresetPathId].toString();

        stateCache.beginRestore (restoredTransferFunction, path);
    }

    if (restoredTransferFunction.isValid())
        postToMessageThread ([this, restoredTransferFunction]
                             { restoreTransferFunction (restoredTransferFunction); });
}

void PluginAudioProcessor::postToMessageThread (std::function<void()> step)
{
    const auto guarded = liveness.guard (std::move (step));

    // Without a running message loop to post to, the step runs here.
    if (onMessageThread() || ! juce::MessageManager::callAsync (guarded))
        guarded();
}

void PluginAudioProcessor::restoreParameters (const juce::ValueTree& restoredParameters)
{
    parameters.replaceState (restoredParameters);

    const std::lock_guard<std::mutex> lock (pendingParametersLock);
    if (--pendingParameterRestores == 0)
        pendingParameters = {};
}

void PluginAudioProcessor::restoreTransferFunction (const juce::ValueTree& restoredTransferFunction)
{
    auto& model = transferFunction.getTransferFunction();
    model.fromValueTree (restoredTransferFunction);
    model.setRenderMode (renderModeFor (editingMode.load()));
    transferFunction.renderSynchronously();

    if (controller != nullptr && restoredTransferFunction.hasProperty (currentPresetPathId))
        controller->setCurrentPresetPath (restoredTransferFunction[currentPresetPathId].toString());

    stateCache.endRestore();

    if (onTransferFunctionRestored)
        onTransferFunctionRestored();
}
