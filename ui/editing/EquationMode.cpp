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
    , showError (&EquationMode::showErrorAlert)
{
    auto style = ui_core::makeTextEditorStyle();
    style.font = ui_core::makeFont (ui_core::typeCode).font;
    editor.setStyle (style);

    editor.onReturnKey = [this]
    { applyExpression(); };
    editor.setTextToShowWhenEmpty ("Enter f(x), f(n), or f(x) ; f(n)", ui_core::themeColours().mutedText);

    addAndMakeVisible (editor);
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
    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::WarningIcon)
                                      .withTitle (alertTitle)
                                      .withMessage (message)
                                      .withButton (TRANS ("OK")),
                                  nullptr);
}
