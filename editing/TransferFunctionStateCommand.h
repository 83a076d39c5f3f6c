#pragma once

#include "editing/Snapshot.h"

#include <juce_data_structures/juce_data_structures.h>

namespace transfer_function_editor::Controllers
{

class TransferFunctionController;

/**
    One recorded edit: undo restores the snapshot before it, redo the one after it. The edit is
    already applied when the undo manager performs the command for the first time, so that perform
    does nothing. Commands never merge. Message thread only.
*/
class TransferFunctionStateCommand : public juce::UndoableAction
{
public:
    TransferFunctionStateCommand (TransferFunctionController& controller, Snapshot before, Snapshot after, const juce::String& description);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 1; }
    juce::UndoableAction* createCoalescedAction (juce::UndoableAction*) override { return nullptr; }

    const juce::String& getDescription() const noexcept { return description; }

private:
    TransferFunctionController* controller;
    Snapshot before;
    Snapshot after;
    juce::String description;
    bool skipFirstPerform = true;
};

} // namespace transfer_function_editor::Controllers
