#include "plugin/PluginAudioProcessor.h"

#include "editing/EditingMode.h"
#include "engine/NumericGuards.h"
#include "plugin/RestoredTransferFunction.h"
#include "presets/ValueTreeScanner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

// The host's state: the parameter tree, "PluginSettings" and the transfer function with the editing
// mode, the preset path and the odd-symmetry switch, written back to back.

namespace
{
const juce::Identifier parametersType ("PARAMETERS");
const juce::Identifier parameterType ("PARAM");
const juce::Identifier parameterIdId ("id");
const juce::Identifier parameterValueId ("value");
const juce::Identifier settingsType ("PluginSettings");
const juce::Identifier transferFunctionType ("LayeredTransferFunction");
const juce::Identifier oversamplingId ("oversampling");
const juce::Identifier dcBlockingId ("dcBlocking");
const juce::Identifier softClippingId ("softClipping");
const juce::Identifier editingModeId ("editingMode");
const juce::Identifier currentPresetPathId ("currentPresetPath");
const juce::Identifier oddSymmetryEnabledId ("oddSymmetryEnabled");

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

/** The odd-symmetry switch a restored tree stores; none in a state written before it was kept. */
std::optional<bool> storedOddSymmetryOf (const juce::ValueTree& tree)
{
    if (! tree.hasProperty (oddSymmetryEnabledId))
        return std::nullopt;
    return static_cast<bool> (tree[oddSymmetryEnabledId]);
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
    // Built from the parameters' own atomic values, so that no thread touches the parameter tree or
    // the undo manager here; children in the order the framework keeps them, sorted by id.
    juce::ValueTree tree (parametersType);

    for (const auto* parameter : hostParametersById())
    {
        juce::ValueTree child (parameterType);
        child.setProperty (parameterIdId, parameter->getId(), nullptr);
        child.setProperty (parameterValueId, static_cast<double> (parameter->read()), nullptr);
        tree.appendChild (child, nullptr);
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
    {
        transferFunctionTree.setProperty (currentPresetPathId, entry.settings.presetPath, nullptr);
        transferFunctionTree.setProperty (oddSymmetryEnabledId, entry.settings.oddSymmetry, nullptr);
    }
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

    // The values are set here, so that the host reads them as soon as this returns; the undo
    // history, which belongs to the message thread, is cleared there.
    if (restoredParameters.isValid())
    {
        restoreParameterValues (restoredParameters);
        postToMessageThread ([this]
                             { settleRestoredParameters(); });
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

        stateCache.beginRestore ({ restoredTransferFunction, renderModeFor (editingMode.load()), path, storedOddSymmetryOf (restoredTransferFunction) });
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

void PluginAudioProcessor::restoreParameterValues (const juce::ValueTree& restoredParameters)
{
    // Read as the parameter tree's own replacement reads a tree: the last child with a parameter's
    // id gives its value; a missing child or value gives the default. Hostile values are made valid.
    for (const auto* parameter : hostParametersById())
    {
        const juce::var defaultValue (static_cast<double> (parameter->getDefault()));
        auto value = parameter->getDefault();

        for (const auto& child : restoredParameters)
            if (child[parameterIdId].toString() == parameter->getId())
                value = static_cast<float> (child.getProperty (parameterValueId, defaultValue));

        parameter->set (value);
    }
}

void PluginAudioProcessor::settleRestoredParameters()
{
    // The tree takes the values now, under its lock, so that its next flush records no undoable
    // change; then the history goes. A value the host set after the restore stays as it is.
    parameters.copyState();
    undoManager.clearUndoHistory();
}

void PluginAudioProcessor::restoreTransferFunction (const juce::ValueTree& restoredTransferFunction)
{
    const bool oddSymmetry = readRestoredTransferFunction (transferFunction.getTransferFunction(),
                                                           restoredTransferFunction,
                                                           renderModeFor (editingMode.load()),
                                                           storedOddSymmetryOf (restoredTransferFunction));
    transferFunction.renderSynchronously();

    if (controller != nullptr && restoredTransferFunction.hasProperty (currentPresetPathId))
        controller->setCurrentPresetPath (restoredTransferFunction[currentPresetPathId].toString());

    // The switch is set before any mode on show works on the curve.
    if (controller != nullptr)
        controller->adoptRestoredCurve (oddSymmetry);

    stateCache.endRestore();

    if (onTransferFunctionRestored)
        onTransferFunctionRestored();
}
