#pragma once

#include "editing/Snapshot.h"
#include "editing/TransferFunctionController.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

namespace Commands
{

/**
    The undoable load of a preset: the edit state and the current preset path before and after it.
    Created after the load was applied, so its first perform only sets the path. Message thread.
*/
class PresetSnapshotCommand : public juce::UndoableAction
{
public:
    PresetSnapshotCommand (transfer_function_editor::Controllers::TransferFunctionController* controllerToUse,
                           transfer_function_editor::Snapshot before,
                           transfer_function_editor::Snapshot after,
                           juce::String previousPath,
                           juce::String newPath,
                           std::function<void (const juce::String&)> onApplied,
                           bool skipNextPerform = true);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 1; }
    juce::UndoableAction* createCoalescedAction (juce::UndoableAction*) override { return nullptr; }

private:
    void applied (const juce::String& path);

    transfer_function_editor::Controllers::TransferFunctionController* controller;
    transfer_function_editor::Snapshot before;
    transfer_function_editor::Snapshot after;
    juce::String previousPath;
    juce::String newPath;
    std::function<void (const juce::String&)> onApplied;
    bool skipNextPerform;
};

} // namespace Commands
