#pragma once

#include "editing/Snapshot.h"
#include "editing/TransferFunctionController.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/**
    The base of the four editing modes: a component the mode coordinator shows while the mode is
    current, activating it with the edit state captured just before the switch. Message thread.
*/
class EditorMode : public juce::Component
{
public:
    explicit EditorMode (transfer_function_editor::Controllers::TransferFunctionController& controllerToUse);
    ~EditorMode() override = default;

    /** The mode becomes current; `before` is the edit state captured just before the switch. */
    virtual void activate (const transfer_function_editor::Snapshot& before);

    /** The mode stops being current. */
    virtual void deactivate();

    /** A one-line read-out for the editor's tooltip strip. */
    virtual juce::String getStatusText() const;

    /**
        The component that takes the keys while the mode is current; null (the base) when the mode
        has no keys of its own and the editor's shortcuts take them.
    */
    virtual juce::Component* getKeyboardFocusTarget() noexcept;

protected:
    /**
        Ends a gesture that wrote the model while it ran: records the change since `before` under the
        description (nothing when nothing changed) and empties `before`. Nothing without a gesture.
    */
    void recordGesture (std::optional<transfer_function_editor::Snapshot>& before, const juce::String& description);

    /**
        Ends a gesture cut short by leaving the mode: recorded as above, except while a snapshot is
        being restored, which has already overwritten the gesture's writes with a recorded state.
    */
    void finishInterruptedGesture (std::optional<transfer_function_editor::Snapshot>& before, const juce::String& description);

    transfer_function_editor::Controllers::TransferFunctionController& controller;
    const int tableSize;
    const double minX;
    const double maxX;
};
