/*
 * Opens an InlineComboBox's popup menu in a real window and drives it from the keyboard. A mouse
 * press opens the menu and findOpenMenu locates it. Key presses sent straight to the popup then
 * choose an item, which must select it and call onSelectionChanged. A second test checks that a
 * disabled combo opens nothing.
 */
#include "ui/widgets/InlineComboBox.h"

#include "harness/MouseEvents.h"
#include "harness/OnScreen.h"

#include <gtest/gtest.h>

namespace
{
using ui_core::InlineComboBox;
using namespace ui_test;

// Popup menus need a real window: these run under Xvfb (CTest label "display").
TEST (InlineComboBoxOnScreen, APressOpensThePopupAndChoosingNotifies)
{
    UI_TEST_REQUIRE_DISPLAY();

    InlineComboBox combo ("Oversample");
    // Items 1x, 2x, 4x, 8x and 16x get ids 1 to 5.
    for (int i = 0; i < 5; ++i)
        combo.addItem (juce::String (1 << i) + "x", i + 1);
    auto style = InlineComboBox::Style {};
    style.popup.backgroundColour = juce::Colour (0xff242323);
    combo.setStyle (style);
    combo.setSelectedId (1);
    std::vector<int> chosen;
    // Records every id the combo reports, so the test can see that exactly one notification
    // arrives.
    combo.onSelectionChanged = [&] (int id)
    { chosen.push_back (id); };

    OnScreen window (combo, { 100, 100, 100, 40 });
    mouse::press (combo, { 50.0f, 20.0f });
    ASSERT_TRUE (runUntil ([]
                           { return findOpenMenu() != nullptr; }));
    auto* popup = findOpenMenu();
    // The popup is at least as wide as the combo.
    EXPECT_GE (popup->getWidth(), combo.getWidth());
    EXPECT_EQ (popup->findColour (juce::PopupMenu::backgroundColourId), juce::Colour (0xff242323));

    // The menu opens with no row highlighted: Down three times, then Return, chooses "4x".
    popup->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    popup->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    popup->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    popup->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (runUntil ([&]
                           { return ! chosen.empty(); }));
    EXPECT_EQ (chosen, std::vector<int> { 3 });
    EXPECT_EQ (combo.getSelectedId(), 3);
    // Dismisses any menu still open and waits until it is gone, so no popup leaks into later
    // tests.
    juce::PopupMenu::dismissAllActiveMenus();
    runUntil ([]
              { return findOpenMenu() == nullptr; });
}

TEST (InlineComboBoxOnScreen, ADisabledComboBoxOpensNothing)
{
    UI_TEST_REQUIRE_DISPLAY();

    InlineComboBox combo ("Oversample");
    combo.addItem ("1x", 1);
    combo.setEnabled (false);
    OnScreen window (combo, { 100, 100, 100, 40 });

    mouse::press (combo, { 50.0f, 20.0f });
    EXPECT_EQ (findOpenMenu(), nullptr);
    // dismissAllActiveMenus returns false because no menu was open.
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
}

} // namespace
