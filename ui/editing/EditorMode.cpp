/*
 * Keeps the controller and the model's table size and x range from construction, gives the virtual
 * hooks empty defaults, and turns a captured before-state into one command through the controller.
 */
#include "ui/editing/EditorMode.h"

EditorMode::EditorMode (transfer_function_editor::Controllers::TransferFunctionController& controllerToUse)
    : controller (controllerToUse)
    , tableSize (controllerToUse.getModel().getTableSize())
    , minX (controllerToUse.getModel().getMinX())
    , maxX (controllerToUse.getModel().getMaxX())
{
}

void EditorMode::activate (const transfer_function_editor::Snapshot&) {}

void EditorMode::deactivate() {}

juce::String EditorMode::getStatusText() const { return {}; }

juce::Component* EditorMode::getKeyboardFocusTarget() noexcept { return nullptr; }

void EditorMode::recordGesture (std::optional<transfer_function_editor::Snapshot>& before, const juce::String& description)
{
    if (! before.has_value())
        return;

    // The optional is moved out and emptied before the push, so a second call for the same gesture
    // records nothing.
    const auto start = std::move (*before);
    before.reset();
    controller.pushStateCommand (start, description);
}

void EditorMode::finishInterruptedGesture (std::optional<transfer_function_editor::Snapshot>& before, const juce::String& description)
{
    if (controller.isRestoring())
        before.reset();
    else
        recordGesture (before, description);
}
