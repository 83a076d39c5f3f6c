/*
 * Drives the oversampling combo through a real popup menu. It presses the combo, waits for the
 * menu and steers it with key presses, then checks the processor setting, the combo id and the
 * single undo record. It then undoes the change and checks that the combo follows without
 * recording anything new.
 */
#include "ui/editor/PluginProcessorEditor.h"

#include "harness/ComponentSearch.h"
#include "harness/MouseEvents.h"
#include "harness/OnScreen.h"
#include "support/TemporaryPresetFolders.h"

#include <gtest/gtest.h>

namespace
{
using namespace ui_test;

// Popup menus need a real window: these run under Xvfb (CTest label "display").
TEST (SettingsStripOnScreen, ChoosingFromTheOversamplingMenuChangesTheProcessorWithOneNamedStep)
{
    UI_TEST_REQUIRE_DISPLAY();

    test_support::TemporaryPresetFolders presetFolders;
    PluginAudioProcessor processor (presetFolders.locations());
    PluginProcessorEditor editor (processor);
    OnScreen window (editor, { 100, 100, 518, 647 });
    // findFirst searches depth first, so this is the first combo in child order; the assert stops
    // the test before a null dereference.
    auto* combo = findFirst<ui_core::InlineComboBox> (editor);
    ASSERT_NE (combo, nullptr);

    mouse::press (*combo, combo->getLocalBounds().getCentre().toFloat());
    // The press only starts the menu, so the test waits until the menu can be found before sending
    // keys to it.
    ASSERT_TRUE (runUntil ([]
                           { return findOpenPopupMenu() != nullptr; }));

    // The menu opens with no row highlighted: Down four times, then Return, chooses "8x".
    auto* popup = findOpenPopupMenu();
    for (int i = 0; i < 4; ++i)
        popup->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    popup->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // Combo ids run one above the oversampling index: index 3 shows as id 4, and index 0 as id 1.
    ASSERT_TRUE (runUntil ([&]
                           { return processor.settings.oversamplingIndex.load() == 3; }));
    EXPECT_EQ (combo->getSelectedId(), 4);
    EXPECT_EQ (processor.undoManager.getUndoDescriptions(), juce::StringArray { "Change Oversampling" });
    // The result is not asserted; this only gives the chosen menu time to close.
    runUntil ([]
              { return findOpenPopupMenu() == nullptr; });

    ASSERT_TRUE (processor.undoManager.undo());
    ASSERT_TRUE (runUntil ([&]
                           { return combo->getSelectedId() == 1; }))
        << "the undo sets the menu back to 1x";
    EXPECT_EQ (processor.settings.oversamplingIndex.load(), 0);
    EXPECT_FALSE (processor.undoManager.canUndo()) << "mirroring the undo records nothing";
    // Closes any menu still open so that none outlives the window.
    juce::PopupMenu::dismissAllActiveMenus();
}

} // namespace
