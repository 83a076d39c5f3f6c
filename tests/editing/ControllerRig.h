#pragma once

#include "editing/IModeCoordinator.h"
#include "editing/MagicCommandExecutor.h"
#include "editing/TransferFunctionController.h"
#include "engine/ModelTestHelpers.h"

#include <juce_data_structures/juce_data_structures.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace test_support
{

using transfer_function_editor::EditingMode;
using transfer_function_editor::Controllers::TransferFunctionController;

/** Stands in for the editor's mode coordinator: holds a mode and reports each switch. */
struct FakeCoordinator : transfer_function_editor::IModeCoordinator
{
    EditingMode mode = EditingMode::Harmonic;
    std::function<void (EditingMode)> onSwitch;

    EditingMode getEditingMode() const override { return mode; }

    void setEditingMode (EditingMode newMode) override
    {
        if (newMode == mode)
            return;
        mode = newMode;
        if (onSwitch)
            onSwitch (newMode);
    }
};

/** Records every controller callback and symmetry notification by name, in order. */
struct CallbackLog : TransferFunctionController::SymmetrySettingsListener
{
    std::vector<std::string> events;

    void symmetrySettingsChanged() override { events.push_back ("symmetry"); }

    void attach (TransferFunctionController& controller)
    {
        controller.onStateChanged = [this]
        { events.push_back ("state"); };
        controller.onHarmonicsChanged = [this]
        { events.push_back ("harmonics"); };
        controller.onSplineLayerChanged = [this] (bool active)
        { events.push_back (active ? "splineLayer:on" : "splineLayer:off"); };
        controller.onSplineAnchorsChanged = [this] (const std::vector<dsp_core::SplineAnchor>& anchors)
        { events.push_back ("anchors:" + std::to_string (anchors.size())); };
        controller.onGridSettingsChanged = [this]
        { events.push_back ("grid"); };
        controller.onNormalizationChanged = [this]
        { events.push_back ("normalization"); };
        controller.addSymmetrySettingsListener (this);
    }
};

/** A standard model with an undo manager and a controller over them; a fake coordinator on request. */
struct ControllerRig
{
    static constexpr int n = standardTableSize;
    static constexpr int centre = n / 2;

    std::unique_ptr<dsp_core::LayeredTransferFunction> model = makeStandardModel();
    juce::UndoManager undoManager;
    CallbackLog log;
    FakeCoordinator coordinator;
    TransferFunctionController controller { *model, &undoManager };

    explicit ControllerRig (bool withCoordinator = false)
    {
        if (withCoordinator)
            controller.setModeCoordinator (&coordinator);
    }

    ControllerRig (const ControllerRig&) = delete;
    ControllerRig& operator= (const ControllerRig&) = delete;

    /** The coordinator switches to the spline mode as the editor's does: Spline rendering, and a fit when there are no anchors. */
    void activateSplineModeOnSwitch()
    {
        coordinator.onSwitch = [this] (EditingMode mode)
        {
            if (mode != EditingMode::Spline)
                return;
            model->setRenderMode (dsp_core::LayeredTransferFunction::RenderMode::Spline);
            if (model->getSplineLayer().getAnchors().empty())
                controller.fitSplineFromBase ({});
        };
    }

    void fill (const std::function<double (double x)>& f)
    {
        for (int i = 0; i < n; ++i)
            model->setBaseLayerValue (i, f (model->indexToX (i)));
    }

    double at (int i) const { return model->getBaseLayerValue (i); }

    int undoSteps() const { return undoManager.getUndoDescriptions().size(); }

    std::vector<double> table() const
    {
        const auto samples = model->getBaseLayerSamples();
        return { samples.begin(), samples.end() };
    }
};

/** One step of a table of controller cases: an arrangement or an edit. */
using ControllerStep = std::function<void (ControllerRig&)>;

/** A step that leaves the rig as it is. */
inline void nothing (ControllerRig&) {}

/** Both steps, in order. */
inline ControllerStep then (ControllerStep first, ControllerStep second)
{
    return [=] (ControllerRig& rig)
    { first (rig); second (rig); };
}

/** Runs a magic command by its menu id. */
inline ControllerStep magicCommand (int commandId)
{
    return [commandId] (ControllerRig& rig)
    { transfer_function_editor::Services::MagicCommandExecutor (rig.controller).executeCommand (commandId); };
}

/** Bit-for-bit equality of two tables (tells -0 from +0). */
inline bool sameBits (const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (double)) == 0;
}

} // namespace test_support
