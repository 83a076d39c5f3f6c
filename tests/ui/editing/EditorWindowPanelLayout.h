#pragma once

#include "ui/editing/TransferFunctionPanel.h"

namespace ui_test
{

/** The values the editor window writes into the panel's layout record right after creating it. */
inline transfer_function_editor::TransferFunctionPanel::Layout editorWindowPanelLayout()
{
    transfer_function_editor::TransferFunctionPanel::Layout layout;
    layout.backgroundColour = juce::Colour::fromHSV (0.0167f, 0.02f, 0.14f, 1.0f);
    layout.backgroundOpacity = 1.0f;
    layout.cornerRadius = 6.0f;
    layout.shadowOpacity = 0.06f;
    layout.shadowOffsetY = 1;
    layout.shadowRadius = 3;
    layout.padding = 2;
    layout.visualiserTopOffset = 0;
    layout.equationRowHeight = 28;
    layout.harmonicRowHeight = 96;
    return layout;
}

/** The panel's size in the editor window at its opening size of 518 x 647. */
inline constexpr int editorPanelWidth = 518;
inline constexpr int editorPanelHeight = 545;

} // namespace ui_test
