/*
 * Opens the editor in a real window well away from the screen's centre, puts the equation mode
 * into applying an expression with an unclosed bracket, and checks the warning box that results.
 * It checks the box's name, its centre against the editor's centre, and its removal when the
 * editor is destroyed. The box must stop showing at once, and it must leave the desktop's
 * component list within the message-loop polling.
 */
#include "ui/editor/PluginProcessorEditor.h"

#include "harness/ComponentSearch.h"
#include "harness/OnScreen.h"
#include "support/TemporaryPresetFolders.h"

#include <gtest/gtest.h>

// The warning of an invalid expression in the real window: under Xvfb (CTest label "display").
namespace
{
using namespace ui_test;

/** The warning box that is showing on the desktop, or null. */
juce::AlertWindow* findShowingAlert()
{
    // Walks every top-level desktop component and returns the first AlertWindow that is showing,
    // so a hidden leftover box is skipped.
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Desktop::getInstance().getComponent (i)); alert != nullptr && alert->isShowing())
            return alert;
    return nullptr;
}

TEST (EditorAlertOnScreen, TheWarningOfAnInvalidExpressionIsCentredOverTheWindowAndClosesWithIt)
{
    UI_TEST_REQUIRE_DISPLAY();
    test_support::TemporaryPresetFolders presetFolders;
    PluginAudioProcessor processor (presetFolders.locations());
    auto editor = std::make_unique<PluginProcessorEditor> (processor);
    OnScreen window (*editor, { 60, 80, 518, 647 }); // well away from the screen's centre

    auto* panel = findFirst<transfer_function_editor::TransferFunctionPanel> (*editor);
    ASSERT_NE (panel, nullptr);
    auto& coordinator = panel->getCoordinator();
    coordinator.setEditingMode (transfer_function_editor::EditingMode::Equation);
    auto& mode = coordinator.getEquationMode();
    mode.getEditor().setText ("tanh(2x", false);
    mode.applyExpression();

    ASSERT_TRUE (runUntil ([]
                           { return findShowingAlert() != nullptr; }));
    auto* alert = findShowingAlert();
    EXPECT_EQ (alert->getName(), "Invalid Expression");
    // Both centres are in screen coordinates; with the window at (60, 80), a box centred on the
    // screen would land far off, so a bound of 1 pixel tells the two apart.
    const auto offset = alert->getScreenBounds().getCentre() - editor->getScreenBounds().getCentre();
    EXPECT_LE (std::abs (offset.x), 1) << "centred over the window, not the screen";
    EXPECT_LE (std::abs (offset.y), 1);

    editor.reset(); // the host closes the view
    EXPECT_EQ (findShowingAlert(), nullptr) << "the warning goes with the window";
    // The previous check only needs the box hidden at once; deletion may wait for the message
    // loop, so this polls until no AlertWindow remains, showing or not.
    EXPECT_TRUE (runUntil ([]
                           {
                               for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
                                   if (dynamic_cast<juce::AlertWindow*> (juce::Desktop::getInstance().getComponent (i)) != nullptr)
                                       return false;
                               return true; }))
        << "and is deleted";
}

} // namespace
