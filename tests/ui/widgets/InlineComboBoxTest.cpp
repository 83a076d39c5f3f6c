/*
 * Tests InlineComboBox without a window. Its popup is built with createPopupMenu and then
 * inspected or triggered item by item, and its drawing is checked on snapshots. Items carry a text
 * and an id. Selection comes either from setSelectedId, which never notifies, or from running an
 * item's action, which selects the item and calls onSelectionChanged. The pixel tests give the
 * label, the value and the hover outline distinct colours and look for each in the label row, the
 * value row and the frame.
 */
#include "ui/widgets/InlineComboBox.h"

#include "harness/MouseEvents.h"
#include "harness/RepaintCounter.h"
#include "harness/Snapshot.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
using ui_core::InlineComboBox;
using namespace ui_test;

const juce::Colour backdrop { 0xff000000 };
const juce::Colour labelColour { 0xffff0000 };
const juce::Colour valueColour { 0xff00ff00 };
const juce::Colour hoverOutline { 0xff0000ff };

struct MenuEntry
{
    juce::String text;
    int id;
    bool ticked;
    bool enabled;

    bool operator== (const MenuEntry&) const = default;
};

// Flattens a menu into comparable entries: text, id, tick and enabled state.
std::vector<MenuEntry> entriesOf (const juce::PopupMenu& menu)
{
    std::vector<MenuEntry> entries;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        entries.push_back ({ item.text, item.itemID, item.isTicked, item.isEnabled });
    }
    return entries;
}

/** Runs the action of the popup item with this id, as choosing it in the open menu does. */
void choose (InlineComboBox& combo, int id)
{
    // Running the action directly skips the open menu, so these tests need no display.
    const auto menu = combo.createPopupMenu();
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().itemID == id)
            it.getItem().action();
}

std::unique_ptr<InlineComboBox> oversampleCombo()
{
    auto combo = std::make_unique<InlineComboBox> ("Oversample");
    // Ids 1 to 5 for 1x through 16x; 1 << i doubles the factor each step.
    for (int i = 0; i < 5; ++i)
        combo->addItem (juce::String (1 << i) + "x", i + 1);
    return combo;
}

TEST (InlineComboBox, PopupListsTheItemsInOrderWithTheSelectedOneTicked)
{
    auto combo = oversampleCombo();
    // A new combo starts with nothing selected.
    EXPECT_EQ (combo->getSelectedId(), InlineComboBox::noSelection);
    EXPECT_EQ (entriesOf (combo->createPopupMenu()).size(), 5u);
    for (const auto& entry : entriesOf (combo->createPopupMenu()))
        EXPECT_FALSE (entry.ticked) << "nothing is selected at first";

    combo->setSelectedId (3);
    // Only the selected id 3, shown as 4x, is ticked, and all items stay enabled.
    const std::vector<MenuEntry> expected { { "1x", 1, false, true }, { "2x", 2, false, true }, { "4x", 3, true, true }, { "8x", 4, false, true }, { "16x", 5, false, true } };
    EXPECT_EQ (entriesOf (combo->createPopupMenu()), expected);
}

TEST (InlineComboBox, AnItemIdOfZeroIsRefused)
{
    InlineComboBox combo ("Oversample");
    combo.addItem ("1x", 1);
    // An id of 0 is dropped on add, so no entry can carry it.
    combo.addItem ("never choosable", 0);
    combo.addItem ("2x", 2);

    ASSERT_EQ (combo.getItems().size(), 2u);
    EXPECT_EQ (combo.getItems()[1].text, "2x");
    for (const auto& entry : entriesOf (combo.createPopupMenu()))
        EXPECT_NE (entry.id, 0);
}

TEST (InlineComboBox, ChoosingSelectsAndNotifiesAlsoForTheSelectedItem)
{
    auto combo = oversampleCombo();
    combo->setBounds (0, 0, 100, 40);
    combo->setVisible (true);
    std::vector<int> notified;
    combo->onSelectionChanged = [&] (int id)
    { notified.push_back (id); };

    combo->setSelectedId (2);
    EXPECT_TRUE (notified.empty()) << "setSelectedId never notifies";

    choose (*combo, 4);
    EXPECT_EQ (combo->getSelectedId(), 4);
    // Choosing the item already selected still notifies, as the two 4s below show.
    choose (*combo, 4);
    EXPECT_EQ (combo->getSelectedId(), 4);
    EXPECT_EQ (notified, (std::vector<int> { 4, 4 }));

    RepaintCounter repaints (*combo);
    choose (*combo, 4);
    EXPECT_EQ (repaints.count(), 0) << "re-choosing the selected item changes nothing on screen";
}

TEST (InlineComboBox, AChoiceAfterTheComboBoxIsGoneDoesNothing)
{
    auto combo = oversampleCombo();
    const auto menu = combo->createPopupMenu();
    // The menu outlives the combo, and its actions must then do nothing; the test passes if
    // running them does not crash.
    combo.reset();

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        it.getItem().action();
    SUCCEED();
}

TEST (InlineComboBox, SetSelectedIdRepaintsOnlyOnChange)
{
    auto combo = oversampleCombo();
    combo->setBounds (0, 0, 100, 40);
    combo->setVisible (true);
    RepaintCounter repaints (*combo);

    // Setting the id already held causes no repaint. The second setSelectedId (1) repeats the
    // first and adds none.
    combo->setSelectedId (InlineComboBox::noSelection);
    EXPECT_EQ (repaints.count(), 0);
    combo->setSelectedId (1);
    combo->setSelectedId (1);
    EXPECT_EQ (repaints.count(), 1);
}

InlineComboBox::Style distinctStyle()
{
    InlineComboBox::Style s;
    s.labelColour = labelColour;
    s.valueColour = valueColour;
    s.hoverBackgroundColour = juce::Colour (0xffffffff);
    // At opacity 0.2 over black, the hover fill appears as the 0x33ffffff composite checked below.
    s.hoverBackgroundOpacity = 0.2f;
    s.hoverOutlineColour = hoverOutline;
    s.hoverOutlineOpacity = 1.0f;
    s.hoverOutlineThickness = 2.0f;
    s.cornerRadius = 0.0f;
    s.paddingY = 2;
    return s;
}

// 100 x 40, padding 10 x 2, gap 2: label row y 2..19, value row y 21..38.
const juce::Rectangle<int> labelRow { 10, 2, 80, 17 };
// The label's pixels must fall inside labelRow and the value's inside valueRow, with tolerance 60
// for antialiased edges.
const juce::Rectangle<int> valueRow { 10, 21, 80, 17 };

TEST (InlineComboBox, DrawsTheLabelAboveTheSelectedItemsText)
{
    auto combo = oversampleCombo();
    combo->setStyle (distinctStyle());
    combo->setBounds (0, 0, 100, 40);

    combo->setSelectedId (5);
    const auto image = snapshotOver (*combo, backdrop);
    EXPECT_TRUE (labelRow.contains (boundsOfColour (image, labelColour, 60))) << boundsOfColour (image, labelColour, 60).toString();
    EXPECT_TRUE (valueRow.contains (boundsOfColour (image, valueColour, 60))) << boundsOfColour (image, valueColour, 60).toString();

    // No item has id 42.
    combo->setSelectedId (42);
    const auto unmatched = snapshotOver (*combo, backdrop);
    EXPECT_EQ (countPixels (unmatched, valueColour, 60), 0) << "an id without an item shows an empty value row";
    EXPECT_GT (countPixels (unmatched, labelColour, 60), 10);
}

TEST (InlineComboBox, HoverFrameOnlyWhileEnabled)
{
    auto combo = oversampleCombo();
    combo->setStyle (distinctStyle());
    combo->setBounds (0, 0, 100, 40);
    combo->setVisible (true);
    combo->setSelectedId (1);
    mouse::enter (*combo, { 50.0f, 20.0f });

    const auto hovered = snapshotOver (*combo, backdrop);
    // Hovered and enabled: the top edge shows the outline colour, and the side shows the hover
    // fill.
    EXPECT_TRUE (isNear (hovered.getPixelAt (50, 0), hoverOutline, 40)) << describe (hovered.getPixelAt (50, 0));
    EXPECT_TRUE (isNear (hovered.getPixelAt (4, 20), composite (backdrop, juce::Colour (0x33ffffff)))) << describe (hovered.getPixelAt (4, 20));

    combo->setEnabled (false);
    const auto disabled = snapshotOver (*combo, backdrop);
    // Disabled: neither outline nor hover fill, though the pointer is still over the combo.
    EXPECT_TRUE (isNear (disabled.getPixelAt (50, 0), backdrop));
    EXPECT_TRUE (isNear (disabled.getPixelAt (4, 20), backdrop));

    // Label and value at 40 % of their alpha: no pixel reaches the full colour, some reach the dimmed one.
    const auto dimmedLabel = composite (backdrop, labelColour.withMultipliedAlpha (0.4f));
    EXPECT_EQ (countPixels (disabled, labelColour, 60), 0);
    EXPECT_GT (countPixels (disabled, dimmedLabel, 8, labelRow), 5);
    EXPECT_EQ (countPixels (disabled, valueColour, 60), 0);
    EXPECT_GT (countPixels (disabled, composite (backdrop, valueColour.withMultipliedAlpha (0.4f)), 8, valueRow), 5);

    mouse::exit (*combo);
    combo->setEnabled (true);
    EXPECT_TRUE (isNear (snapshotOver (*combo, backdrop).getPixelAt (50, 0), backdrop)) << "the frame goes with the pointer";
}

TEST (InlineComboBox, StyleGivesItsPopupPartToThePopup)
{
    InlineComboBox combo ("Oversample");
    auto style = distinctStyle();
    style.popup.backgroundColour = juce::Colour (0xff242323);
    style.popup.font = juce::Font (16.05f);
    combo.setStyle (style);

    // The popup part of the style goes to a separate look-and-feel, which reports this background
    // colour and font.
    auto& lookAndFeel = combo.getPopupLookAndFeel();
    EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::backgroundColourId), juce::Colour (0xff242323));
    EXPECT_EQ (lookAndFeel.getPopupMenuFont(), style.popup.font);
}

} // namespace
