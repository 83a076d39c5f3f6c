#pragma once

#include "editing/IModeCoordinator.h"
#include "editing/TransferFunctionController.h"
#include "ui/editing/EditorMode.h"

#include <map>

namespace ui_test
{

/**
    Stands in for the editor's mode coordinator, registered with the controller while it lives:
    switching deactivates the mode left and activates the one entered with the state captured
    before the switch, so undoing a recorded switch changes the mode as in the editor.
*/
class ModeSwitcher : public transfer_function_editor::IModeCoordinator
{
public:
    using EditingMode = transfer_function_editor::EditingMode;
    using Controller = transfer_function_editor::Controllers::TransferFunctionController;

    ModeSwitcher (Controller& controllerToDrive, EditingMode initialMode)
        : controller (controllerToDrive), current (initialMode)
    {
        controller.setModeCoordinator (this);
    }

    ~ModeSwitcher() override { controller.setModeCoordinator (nullptr); }

    ModeSwitcher (const ModeSwitcher&) = delete;
    ModeSwitcher& operator= (const ModeSwitcher&) = delete;

    /** A mode object for a mode value; modes without one are just values. */
    void add (EditingMode mode, EditorMode& object) { modes[mode] = &object; }

    EditingMode getEditingMode() const override { return current; }

    void setEditingMode (EditingMode mode) override
    {
        if (mode == current)
            return;

        const auto before = controller.captureSnapshot();
        if (auto* left = find (current))
            left->deactivate();
        current = mode;
        if (auto* entered = find (current))
            entered->activate (before);
    }

    /** The user's switch: one recorded transaction. */
    void switchForUser (EditingMode mode, const juce::String& description)
    {
        controller.executeWithUndo (description, [this, mode]
                                    { setEditingMode (mode); });
    }

private:
    EditorMode* find (EditingMode mode) const
    {
        const auto found = modes.find (mode);
        return found != modes.end() ? found->second : nullptr;
    }

    Controller& controller;
    EditingMode current;
    std::map<EditingMode, EditorMode*> modes;
};

/** The undo manager's transaction names, newest first. */
inline juce::StringArray undoNames (juce::UndoManager& undoManager)
{
    return undoManager.getUndoDescriptions();
}

} // namespace ui_test
