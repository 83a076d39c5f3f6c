/*
 * Drives the preset bar and the save dialogs in real on-screen windows and checks what a user
 * would see and get. The preset tests click or open the bar's popup, look the popup up among the
 * desktop's top-level windows, pick an item with keys and wait for the rig to record the load. The
 * dialog tests put an owner component on screen, ask the dialogs a question and press alert
 * buttons found by their text. Every wait polls through runUntil, because menus, alerts and
 * callbacks only change state as the message loop runs.
 */
#include "ui/editor/NativePresetSaveDialogs.h"
#include "ui/editor/PresetMenu.h"

#include "editor/PresetBrowserRig.h"
#include "harness/MouseEvents.h"
#include "harness/OnScreen.h"
#include "support/MessageLoop.h"
#include "ui/theme/StyleBuilders.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
using namespace ui_test;

/** The first showing top-level window of a type (and name, when given). */
template <typename Type>
Type* openWindow (const juce::String& name = {})
{
    // Scans the desktop's top-level components in index order and returns the first showing one of
    // the type; an empty name matches any name.
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = dynamic_cast<Type*> (desktop.getComponent (i)); c != nullptr && c->isShowing() && (name.isEmpty() || c->getName() == name))
            return c;
    // Null lets callers poll until a window appears or goes away.
    return nullptr;
}

juce::Component* openMenu()
{
    // The tests take the showing top-level window named "menu" to be the open popup.
    return openWindow<juce::Component> ("menu");
}

juce::Button* buttonWithText (juce::Component& parent, const juce::String& text)
{
    // Only direct children are searched, so a button nested deeper is not found.
    for (auto* child : parent.getChildren())
        if (auto* b = dynamic_cast<juce::Button*> (child); b != nullptr && b->getButtonText() == text)
            return b;
    return nullptr;
}

void closeMenus()
{
    // Waiting until no menu window shows keeps this test's popup from being found by a later test.
    juce::PopupMenu::dismissAllActiveMenus();
    runUntil ([]
              { return openMenu() == nullptr; });
}

// Popup menus and alert windows need a real window: these run under Xvfb (CTest label "display").
TEST (PresetBrowserOnScreen, TheButtonOpensTheMenuInItsLookAndChoosingLoads)
{
    UI_TEST_REQUIRE_DISPLAY();

    PresetRig rig;
    const auto clean = rig.addFactory ("Clean.tfunc");
    PresetMenu menu (rig.manager);
    // Puts the bar in a 300 by 42 window at 100, 100 so popups have a real parent.
    OnScreen window (menu, { 100, 100, 300, 42 });

    auto* button = childNamed (menu, "presetButton");
    // The point is the middle of the 300 by 42 bounds: 150 = 300 / 2 and 21 = 42 / 2.
    mouse::click (*button, { 150.0f, 21.0f });
    ASSERT_TRUE (runUntil ([]
                           { return openMenu() != nullptr; }));
    auto* popup = openMenu();
    const auto look = ui_core::makePopupMenuStyle();
    EXPECT_EQ (popup->findColour (juce::PopupMenu::backgroundColourId), look.backgroundColour);
    EXPECT_EQ (popup->findColour (juce::PopupMenu::textColourId), look.textColour);
    EXPECT_GE (popup->getWidth(), button->getWidth());
    // One pixel of slack allows the popup to overlap the button's bottom edge.
    EXPECT_GE (popup->getScreenY(), button->getScreenBounds().getBottom() - 1) << "it opens from the button";

    // Down highlights the first item, "Clean", the only preset; return chooses it, and the load
    // lands only once the loop runs.
    popup->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    popup->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (runUntil ([&]
                           { return ! rig.loaded.empty(); }));
    EXPECT_EQ (rig.loaded, std::vector<juce::File> { clean });
    // The label is the file name without its ".tfunc" extension.
    EXPECT_EQ (childNamed<ui_core::TextButton> (menu, "presetButton")->getText(), "Clean");
    closeMenus();
}

TEST (PresetBrowserOnScreen, ClosingTheBarWhileItsMenuIsOpenClosesTheMenu)
{
    UI_TEST_REQUIRE_DISPLAY();

    PresetRig rig;
    rig.addFactory ("Clean.tfunc");
    auto menu = std::make_unique<PresetMenu> (rig.manager);
    OnScreen window (*menu, { 100, 100, 300, 42 });

    // Opens the popup directly, without a click.
    menu->showPopupMenu();
    ASSERT_TRUE (runUntil ([]
                           { return openMenu() != nullptr; }));
    // Destroying the bar while its popup shows must close the popup and choose nothing.
    menu.reset();
    EXPECT_TRUE (runUntil ([]
                           { return openMenu() == nullptr; }));
    EXPECT_TRUE (rig.loaded.empty());
}

class PresetSaveDialogsOnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UI_TEST_REQUIRE_DISPLAY();
        owner.setSize (300, 42);
        // Emplacing here rather than in an initializer opens the window only after the display
        // check.
        screen.emplace (owner, juce::Rectangle<int> { 100, 100, 300, 42 });
    }

    void TearDown() override
    {
        // Destroying the dialogs first closes any alert they own; waiting keeps a stale alert from
        // being found by the next test.
        dialogs.reset();
        runUntil ([]
                  { return openWindow<juce::AlertWindow>() == nullptr; });
    }

    juce::Component owner;
    std::optional<OnScreen> screen;
    std::unique_ptr<Gui::NativePresetSaveDialogs> dialogs = std::make_unique<Gui::NativePresetSaveDialogs> (owner);
    const juce::File file { "/tmp/presets/Crunch.tfunc" };
};

TEST_F (PresetSaveDialogsOnScreen, TheOverwriteQuestionAnswersWithTheButtonPressed)
{
    // Each pass waits at its end for the alert to close, so the next pass finds only its own new
    // alert.
    for (const auto& [buttonText, expected] : { std::pair { "Replace", true }, std::pair { "Cancel", false } })
    {
        SCOPED_TRACE (buttonText);
        std::optional<bool> answer;
        dialogs->confirmOverwrite (file, [&] (bool replace)
                                   { answer = replace; });
        ASSERT_TRUE (runUntil ([]
                               { return openWindow<juce::AlertWindow>() != nullptr; }));
        auto* alert = openWindow<juce::AlertWindow>();
        EXPECT_EQ (alert->getName(), "Replace Preset?");
        EXPECT_FALSE (answer.has_value()) << "the question waits for the user";

        auto* button = buttonWithText (*alert, buttonText);
        ASSERT_NE (button, nullptr);
        // The answer comes back through the message loop, so the test waits for it.
        button->triggerClick();
        ASSERT_TRUE (runUntil ([&]
                               { return answer.has_value(); }));
        EXPECT_EQ (*answer, expected);
        ASSERT_TRUE (runUntil ([]
                               { return openWindow<juce::AlertWindow>() == nullptr; }));
    }
}

TEST_F (PresetSaveDialogsOnScreen, AFailedSaveIsShownUntilDismissed)
{
    bool dismissed = false;
    dialogs->showSaveFailed (file, [&]
                             { dismissed = true; });
    ASSERT_TRUE (runUntil ([]
                           { return openWindow<juce::AlertWindow>() != nullptr; }));
    auto* alert = openWindow<juce::AlertWindow>();
    EXPECT_EQ (alert->getName(), "Preset Not Saved");
    // Runs the loop for a while to show that the notice does not dismiss itself.
    test_support::runMessageLoop (50);
    EXPECT_FALSE (dismissed);

    auto* ok = buttonWithText (*alert, "OK");
    ASSERT_NE (ok, nullptr);
    ok->triggerClick();
    EXPECT_TRUE (runUntil ([]
                           { return openWindow<juce::AlertWindow>() == nullptr; }));
    EXPECT_TRUE (runUntil ([&]
                           { return dismissed; }))
        << "the panel learns that the notice is gone";
}

TEST_F (PresetSaveDialogsOnScreen, ClosingTheDialogsClosesTheirAlertWithoutAnAnswer)
{
    bool answered = false;
    dialogs->confirmOverwrite (file, [&] (bool)
                               { answered = true; });
    ASSERT_TRUE (runUntil ([]
                           { return openWindow<juce::AlertWindow>() != nullptr; }));

    // Destroying the dialogs while the question shows must close the alert and never call the
    // callback.
    dialogs.reset();
    EXPECT_TRUE (runUntil ([]
                           { return openWindow<juce::AlertWindow>() == nullptr; }));
    test_support::runMessageLoop (50);
    EXPECT_FALSE (answered);
}

} // namespace
