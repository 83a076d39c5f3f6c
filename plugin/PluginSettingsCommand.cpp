/*
 * Wraps two callbacks as an undoable action: perform calls the apply callback and undo the revert
 * callback, each with true. An empty callback is skipped, and both calls report success.
 */
#include "plugin/PluginSettingsCommand.h"

namespace Commands
{

PluginSettingsCommand::PluginSettingsCommand (juce::String nameToKeep, std::function<void (bool)> applyFunction, std::function<void (bool)> revertFunction)
    : name (std::move (nameToKeep))
    , apply (std::move (applyFunction))
    , revert (std::move (revertFunction))
{
}

bool PluginSettingsCommand::perform()
{
    if (apply)
        apply (true);

    return true;
}

bool PluginSettingsCommand::undo()
{
    if (revert)
        revert (true);

    return true;
}

} // namespace Commands
