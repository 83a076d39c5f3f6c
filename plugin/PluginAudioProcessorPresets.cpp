#include "plugin/PluginAudioProcessor.h"

#include "editing/EditingMode.h"
#include "plugin/PresetSnapshotCommand.h"
#include "presets/PresetFormat.h"
#include "presets/ReadableText.h"

#include <cmath>

// The processor's side of presets: the bytes to save, the undoable load and the initialisation.

namespace
{
const juce::Identifier presetType ("Preset");
const juce::Identifier presetNameId ("presetName");
constexpr int presetFormatVersion = 3;
constexpr double harmonicThreshold = 1.0e-9;

using RenderMode = dsp_core::LayeredTransferFunction::RenderMode;
} // namespace

//==============================================================================
void PluginAudioProcessor::getCurrentPresetData (juce::MemoryBlock& block)
{
    block.reset();

    const auto& model = transferFunction.getTransferFunction();
    const int size = model.getTableSize();
    const auto& coefficients = model.getCoefficients();
    const bool harmonics = std::any_of (coefficients.begin() + 1, coefficients.end(), [] (double c)
                                        { return std::abs (c) > harmonicThreshold; });
    const bool anchors = ! model.getSplineLayer().getAnchors().empty();
    const auto mode = model.getRenderMode();
    const auto samples = model.getBaseLayerSamples();
    std::vector<double> table (samples.begin(), samples.end());

    // What is heard is what is saved: the spline in the Spline mode, the harmonics folded in where
    // they sound; in the Base mode the table alone sounds and is saved as it is. The bake goes
    // into this copy: the live curve stays as it is, whether or not the file is written.
    if ((harmonics || anchors) && mode != RenderMode::Base)
    {
        if (mode == RenderMode::Spline && anchors)
            model.sampleSplineLayer (table);
        else
            for (int i = 0; i < size; ++i)
                table[static_cast<size_t> (i)] = model.getCompositeValue (i);
    }

    const auto encoded = Service::serializePreset (table, size);

    if (encoded.success)
        block.append (encoded.data.getData(), encoded.data.getSize());
}

//==============================================================================
bool PluginAudioProcessor::restoreTransferFunctionWithUndo (const void* data, int size, const juce::File& file)
{
    // Decoded here, so that a file that cannot be loaded is refused at once and records nothing.
    const auto tree = Service::readPresetTree (data, static_cast<size_t> (juce::jmax (0, size)));

    if (! tree.hasType (presetType) || Service::getPresetFormatVersion (tree) != presetFormatVersion)
        return false;

    auto decoded = Service::deserializePreset (tree, transferFunction.getTransferFunction().getTableSize());

    if (! decoded.success)
        return false;

    const auto newPath = file.getFullPathName();
    const auto previousPath = presetManager != nullptr ? presetManager->getCurrentPresetPath() : juce::String();
    const auto name = getPresetDisplayName (tree, newPath);

    juce::MessageManager::callAsync (liveness.guard ([this, table = std::move (decoded.baseLayer), newPath, previousPath, name]
                                                     { loadPresetTable (table, newPath, previousPath, name); }));
    return true;
}

void PluginAudioProcessor::loadPresetTable (const std::vector<double>& table, const juce::String& newPath, const juce::String& previousPath, const juce::String& name)
{
    auto before = controller->captureSnapshot();
    before.description = "Before Preset Load";

    applyPresetTable (table);
    notifyTransferFunctionRestored();

    auto after = controller->captureSnapshot();
    after.oddSymmetryEnabled = false;
    after.description = "Load Preset: " + name;
    controller->restoreSnapshot (after);

    const auto onApplied = [this] (const juce::String&)
    {
        editingMode = static_cast<int> (transfer_function_editor::EditingMode::Harmonic);

        if (onTransferFunctionRestored)
            onTransferFunctionRestored();
    };

    undoManager.beginNewTransaction (after.description);
    undoManager.perform (new Commands::PresetSnapshotCommand (controller.get(), before, after, previousPath, newPath, onApplied));
    reportStateChangeToHost();
}

juce::String PluginAudioProcessor::getPresetDisplayName (const juce::ValueTree& tree, const juce::String& filePath)
{
    if (tree.isValid() && tree.hasProperty (presetNameId) && tree[presetNameId].toString().isNotEmpty())
        return tree[presetNameId].toString();

    // A file name that is not UTF-8 is made readable first: the framework's path functions cannot take its bytes.
    if (filePath.isNotEmpty())
        return juce::File (Service::ReadableText::from (filePath)).getFileNameWithoutExtension();

    return "Preset";
}

void PluginAudioProcessor::applyPresetTable (const std::vector<double>& table)
{
    auto& model = transferFunction.getTransferFunction();
    const int size = juce::jmin (model.getTableSize(), static_cast<int> (table.size()));

    for (int i = 0; i < size; ++i)
        model.setBaseLayerValue (i, table[static_cast<size_t> (i)]);

    model.setCoefficient (0, 1.0);
    for (int i = 1; i < dsp_core::LayeredTransferFunction::numCoefficients; ++i)
        model.setCoefficient (i, 0.0);

    model.setRenderMode (RenderMode::Base);
    model.getSplineLayer().setAnchors ({});
    model.bumpVersion();
}

void PluginAudioProcessor::notifyTransferFunctionRestored() const
{
    // The callback is read when the message runs: the editor may have changed or removed it meanwhile.
    juce::MessageManager::callAsync (liveness.guard ([this]
                                                     {
                                                         if (onTransferFunctionRestored)
                                                             onTransferFunctionRestored(); }));
}

//==============================================================================
void PluginAudioProcessor::initializePreset()
{
    undoManager.beginNewTransaction ("Initialize Preset");
    controller->initializePreset();

    const std::pair<const char*, float> defaults[] = { { "inputGain", 0.5f }, { "outputGain", 0.5f }, { "dry_wet_mix", 1.0f } };
    for (const auto& [id, normalised] : defaults)
    {
        if (auto* parameter = parameters.getParameter (id))
        {
            parameter->setValue (normalised);
            parameter->sendValueChangedMessageToListeners (normalised);
        }
    }

    // The parameter tree records the reset when it next flushes; flushed now, it joins this step,
    // so that undoing "Initialize Preset" brings the parameters back too.
    parameters.copyState();

    editingMode = static_cast<int> (transfer_function_editor::EditingMode::Harmonic);
    reportStateChangeToHost();

    if (onTransferFunctionRestored)
        onTransferFunctionRestored();
}
