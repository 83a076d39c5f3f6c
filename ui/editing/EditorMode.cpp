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
