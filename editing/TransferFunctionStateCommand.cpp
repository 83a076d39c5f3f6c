/*
 * Records one edit as two snapshots of the controller's state and restores one or the other
 * through the controller.
 */
#include "editing/TransferFunctionStateCommand.h"

#include "editing/TransferFunctionController.h"

namespace transfer_function_editor::Controllers
{

TransferFunctionStateCommand::TransferFunctionStateCommand (TransferFunctionController& owner,
                                                            Snapshot snapshotBefore,
                                                            Snapshot snapshotAfter,
                                                            const juce::String& commandDescription)
    : controller (&owner)
    , before (std::move (snapshotBefore))
    , after (std::move (snapshotAfter))
    , description (commandDescription)
{
}

bool TransferFunctionStateCommand::perform()
{
    // The first perform comes when the undo manager records an edit that is already applied, so it
    // only clears the flag; later calls are redos.
    if (skipFirstPerform)
    {
        skipFirstPerform = false;
        return true;
    }

    controller->restoreSnapshot (after);
    return true;
}

bool TransferFunctionStateCommand::undo()
{
    // Undo always returns true and restores the state from before the edit.
    controller->restoreSnapshot (before);
    return true;
}

} // namespace transfer_function_editor::Controllers
