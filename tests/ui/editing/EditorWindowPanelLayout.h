#pragma once

#include "ui/editing/TransferFunctionPanel.h"
#include "ui/editor/PluginProcessorEditor.h"

namespace ui_test
{

/** The values the editor window writes into the panel's layout record right after creating it. */
inline transfer_function_editor::TransferFunctionPanel::Layout editorWindowPanelLayout()
{
    return PluginProcessorEditor::makeTransferFunctionPanelLayout();
}

/** The panel's size in the editor window at its opening size of 518 x 647. */
inline constexpr int editorPanelWidth = 518;
inline constexpr int editorPanelHeight = 545;

} // namespace ui_test
