#pragma once

#include "ui/editing/EditorMode.h"
#include "ui/widgets/TextEditor.h"

#include <functional>

/**
    The equation mode: a one-line input where the curve is typed as f(x), f(n) or "f(x) ; f(n)".
    Return applies the text as one undo step; an invalid text changes nothing, becomes the input's
    tooltip and is reported in a warning box that does not block and closes with the mode (the
    editor). Message thread.
*/
class EquationMode : public EditorMode
{
public:
    static constexpr auto defaultExpression = "tanh(2x)";
    static constexpr auto alertTitle = "Invalid Expression";

    explicit EquationMode (transfer_function_editor::Controllers::TransferFunctionController& controllerToUse);

    /** Closes the warning box if it is still open. */
    ~EquationMode() override;

    /** Renders the base table alone; an empty input gets the default expression; the input is enabled. */
    void activate (const transfer_function_editor::Snapshot& before) override;

    /** Disables the input (which gives up the keyboard focus); the text stays. */
    void deactivate() override;

    void resized() override;

    /** The input takes the keys. */
    juce::Component* getKeyboardFocusTarget() noexcept override { return &editor; }

    /** Applies the input's text through the controller (run on Return). */
    void applyExpression();

    ui_core::TextEditor& getEditor() noexcept { return editor; }

    /** Shows an expression error to the user; by default the warning box of showErrorAlert. Tests replace it. */
    std::function<void (const juce::String& message)> showError;

    /**
        Opens the warning box "Invalid Expression" with the message and one button, centred over
        this mode's window, without waiting for it. The box belongs to the mode: a new one replaces
        one still open, and it closes when the mode goes.
    */
    void showErrorAlert (const juce::String& message);

private:
    void closeErrorAlert();

    ui_core::TextEditor editor { "TextEditor" };
    juce::Component::SafePointer<juce::AlertWindow> errorAlert;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EquationMode)
};
