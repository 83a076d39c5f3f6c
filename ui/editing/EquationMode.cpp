/*
 * Hosts a one-line input whose Return key sends its text to the controller's unified expression
 * parser. Success clears the input's tooltip; failure puts the message there and passes it to
 * showError. By default that opens a warning box the mode keeps a safe pointer to, so a newer
 * error or the mode's destruction can close it.
 */
#include "ui/editing/EquationMode.h"

#include "ui/theme/StyleBuilders.h"
#include "ui/theme/ThemeTokens.h"
#include "ui/theme/TypeScale.h"

namespace
{
constexpr int sideInset = 4;
} // namespace

EquationMode::EquationMode (transfer_function_editor::Controllers::TransferFunctionController& controllerToUse)
    : EditorMode (controllerToUse)
{
    // Assigned here so tests can replace it afterwards; applyExpression checks it for null before
    // calling.
    showError = [this] (const juce::String& message)
    { showErrorAlert (message); };

    auto style = ui_core::makeTextEditorStyle();
    style.font = ui_core::makeFont (ui_core::typeCode).font;
    editor.setStyle (style);

    editor.onReturnKey = [this]
    { applyExpression(); };
    editor.setTextToShowWhenEmpty ("Enter f(x), f(n), or f(x) ; f(n)", ui_core::themeColours().mutedText);

    addAndMakeVisible (editor);
}

EquationMode::~EquationMode()
{
    closeErrorAlert();
}

void EquationMode::activate (const transfer_function_editor::Snapshot&)
{
    controller.getModel().setRenderMode (dsp_core::LayeredTransferFunction::RenderMode::Base);

    if (editor.isEmpty())
        editor.setText (defaultExpression, true);

    editor.setEnabled (true);
}

void EquationMode::deactivate()
{
    editor.setEnabled (false);
}

void EquationMode::resized()
{
    // Keeps the width non-negative: a 6-pixel wide mode gives 0 rather than -2.
    const int width = getWidth() > 2 * sideInset ? getWidth() - 2 * sideInset : 0;
    editor.setBounds (sideInset, 0, width, getHeight());
}

void EquationMode::applyExpression()
{
    const auto result = controller.applyUnifiedExpression (editor.getText());

    if (result.success)
    {
        editor.setTooltip ({});
        return;
    }

    editor.setTooltip (result.message);
    if (showError != nullptr)
        showError (result.message);
}

void EquationMode::showErrorAlert (const juce::String& message)
{
    closeErrorAlert();

    // Built as the framework's asynchronous message box builds it, but over this window and kept.
    auto* window = getTopLevelComponent();
    // Title, message, one OK button, a warning icon, and this window as the associated component.
    std::unique_ptr<juce::AlertWindow> alert (window->getLookAndFeel().createAlertWindow (alertTitle, message, TRANS ("OK"), {}, {}, juce::MessageBoxIconType::WarningIcon, 1, window));
    errorAlert = alert.get();
    // Ownership passes to the modal manager; errorAlert only watches the box and reads null once
    // it is deleted.
    alert.release()->enterModalState (true, nullptr, true);
}

void EquationMode::closeErrorAlert()
{
    // The modal manager deletes the box once it has left its modal state.
    if (auto* alert = errorAlert.getComponent())
    {
        alert->exitModalState (0);
        alert->setVisible (false);
    }
    errorAlert = nullptr;
}
