/*
 * Moves the controller between two edit-state snapshots and two preset paths. Perform goes to the
 * after snapshot and the new path; undo goes to the before snapshot and the previous path. Both
 * end in applied, which sets the path and then calls the optional callback with it.
 */
#include "plugin/PresetSnapshotCommand.h"

namespace Commands
{

PresetSnapshotCommand::PresetSnapshotCommand (transfer_function_editor::Controllers::TransferFunctionController* controllerToUse,
                                              transfer_function_editor::Snapshot beforeLoad,
                                              transfer_function_editor::Snapshot afterLoad,
                                              juce::String pathBefore,
                                              juce::String pathAfter,
                                              std::function<void (const juce::String&)> whenApplied,
                                              bool skipFirstPerform)
    : controller (controllerToUse)
    , before (std::move (beforeLoad))
    , after (std::move (afterLoad))
    , previousPath (std::move (pathBefore))
    , newPath (std::move (pathAfter))
    , onApplied (std::move (whenApplied))
    , skipNextPerform (skipFirstPerform)
{
}

bool PresetSnapshotCommand::perform()
{
    // By default the first perform leaves the snapshot alone, because the load it records is
    // already in place. Every later redo restores the snapshot.
    if (skipNextPerform)
        skipNextPerform = false;
    else if (controller != nullptr)
        controller->restoreSnapshot (after);

    applied (newPath);
    return true;
}

bool PresetSnapshotCommand::undo()
{
    if (controller != nullptr)
        controller->restoreSnapshot (before);

    applied (previousPath);
    return true;
}

void PresetSnapshotCommand::applied (const juce::String& path)
{
    // With a null controller the path is not set, but the callback still runs.
    if (controller != nullptr)
        controller->setCurrentPresetPath (path);

    if (onApplied)
        onApplied (path);
}

} // namespace Commands
