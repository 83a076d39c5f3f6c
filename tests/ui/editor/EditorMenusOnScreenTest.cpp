#include "ui/editor/PluginProcessorEditor.h"

#include "harness/ComponentSearch.h"
#include "harness/MouseEvents.h"
#include "harness/OnScreen.h"
#include "support/TemporaryPresetFolders.h"

#include <gtest/gtest.h>

namespace
{

/** Opens one of the window's menus, as a click on its button does. */
struct MenuOpener
{
    const char* name;
    std::function<void (PluginProcessorEditor&)> open;
};

class EditorMenusOnScreen : public ::testing::TestWithParam<MenuOpener>
{
};

/** The equation field's own menu, as a right click opens it. */
void openExpressionFieldMenu (PluginProcessorEditor& editor)
{
    auto* panel = ui_test::findFirst<transfer_function_editor::TransferFunctionPanel> (editor);
    ASSERT_NE (panel, nullptr);
    auto& coordinator = panel->getCoordinator();
    coordinator.setEditingMode (transfer_function_editor::EditingMode::Equation);
    auto& field = coordinator.getEquationMode().getEditor();
    ui_test::mouse::press (field, field.getLocalBounds().getCentre().toFloat(), juce::ModifierKeys::rightButtonModifier);
    ui_test::mouse::release (field, field.getLocalBounds().getCentre().toFloat());
}

TEST_P (EditorMenusOnScreen, ClosingTheWindowWithAMenuOpenClosesTheMenuFirst)
{
    UI_TEST_REQUIRE_DISPLAY();
    test_support::TemporaryPresetFolders presetFolders;
    PluginAudioProcessor processor (presetFolders.locations());
    auto editor = std::make_unique<PluginProcessorEditor> (processor);
    {
        ui_test::OnScreen screen (*editor, { 100, 100, 518, 647 });
        GetParam().open (*editor);
        ASSERT_TRUE (ui_test::runUntil ([]
                                        { return ui_test::findOpenPopupMenu() != nullptr; }));

        editor.reset(); // the host closes the view
        EXPECT_EQ (ui_test::findOpenPopupMenu(), nullptr);
    }

    // The menu's window would still paint with the closed window's looks and answer into it.
    EXPECT_FALSE (ui_test::runUntil ([]
                                     { return ui_test::findOpenPopupMenu() != nullptr; },
                                     300));
}

// Two instances of the plug-in: the host closes the view of one while the other's window shows a
// menu. (The closed view needs no window of its own, and nothing runs the message loop between
// the steps: a menu may close by itself when the focus moves between windows.)
TEST_P (EditorMenusOnScreen, ClosingAnotherInstancesViewLeavesTheMenuOpen)
{
    UI_TEST_REQUIRE_DISPLAY();
    test_support::TemporaryPresetFolders presetFolders;
    PluginAudioProcessor firstProcessor (presetFolders.locations()), secondProcessor (presetFolders.locations());
    auto first = std::make_unique<PluginProcessorEditor> (firstProcessor);
    auto second = std::make_unique<PluginProcessorEditor> (secondProcessor);
    ui_test::OnScreen screen (*second, { 100, 100, 518, 647 });
    ASSERT_TRUE (ui_test::runUntil ([&]
                                    { return second->getPeer() != nullptr && second->getPeer()->isFocused(); }))
        << "the window manager never focused the window";

    GetParam().open (*second);
    ASSERT_TRUE (ui_test::runUntil ([]
                                    { return ui_test::findOpenPopupMenu() != nullptr; }));
    auto* menu = ui_test::findOpenPopupMenu();

    first.reset(); // the host closes the other instance's view
    EXPECT_EQ (ui_test::findOpenPopupMenu(), menu) << "this window's menu stays open";

    second.reset();
    EXPECT_EQ (ui_test::findOpenPopupMenu(), nullptr) << "and closes with its own view";
}

INSTANTIATE_TEST_SUITE_P (
    Menus,
    EditorMenusOnScreen,
    ::testing::Values (MenuOpener { "gridSize", [] (PluginProcessorEditor& e)
                                    { ui_test::findFirst<transfer_function_editor::TransferFunctionPanel> (e)->showGridSizeMenu(); } },
                       MenuOpener { "magicCommands", [] (PluginProcessorEditor& e)
                                    { ui_test::findFirst<transfer_function_editor::TransferFunctionPanel> (e)->showMagicCommandsMenu(); } },
                       MenuOpener { "presets", [] (PluginProcessorEditor& e)
                                    { ui_test::findFirst<PresetMenu> (e)->showPopupMenu(); } },
                       MenuOpener { "oversampling", [] (PluginProcessorEditor& e)
                                    { ui_test::findFirst<ui_core::InlineComboBox> (e)->showPopupMenu(); } },
                       MenuOpener { "expressionField", openExpressionFieldMenu }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

} // namespace
