#include "ui/editor/PluginProcessorEditor.h"

#include "harness/ComponentSearch.h"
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
                                    { ui_test::findFirst<ui_core::InlineComboBox> (e)->showPopupMenu(); } }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

} // namespace
