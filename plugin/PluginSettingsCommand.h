#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

namespace Commands
{

/** An undoable change of one switch setting: perform applies the new value, undo the previous one. Message thread. */
class PluginSettingsCommand : public juce::UndoableAction
{
public:
    PluginSettingsCommand (juce::String name, std::function<void (bool)> apply, std::function<void (bool)> revert);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 1; }
    juce::UndoableAction* createCoalescedAction (juce::UndoableAction*) override { return nullptr; }

    const juce::String& getName() const noexcept { return name; }

private:
    juce::String name;
    std::function<void (bool)> apply;
    std::function<void (bool)> revert;
};

} // namespace Commands
