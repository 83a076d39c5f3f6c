/*
 * Shows an IconButton in a real window and checks that its focus outline follows keyboard focus
 * and the style's showFocusOutline flag. Each focus change is awaited with runUntil before the
 * button is snapshotted.
 */
#include "ui/widgets/IconButton.h"

#include "harness/OnScreen.h"
#include "harness/Snapshot.h"
#include "widgets/TestArt.h"

#include <gtest/gtest.h>

namespace
{
using ui_core::IconButton;
using namespace ui_test;

// Keyboard focus needs a real window: these run under Xvfb (CTest label "display").
TEST (IconButtonOnScreen, FocusOutlineFollowsKeyboardFocus)
{
    UI_TEST_REQUIRE_DISPLAY();

    const juce::Colour ring { 0xffe07f75 };
    auto style = IconButton::Style {};
    style.showFocusOutline = true;
    style.focusOutlineColour = ring;
    // Square corners put the top-centre pixel on the outline.
    style.cornerRadius = 0.0f;

    IconButton button ("undo");
    button.setStyle (style);
    button.setIcon (solidSquareIcon);
    OnScreen window (button, { 100, 100, 40, 40 });
    ASSERT_TRUE (button.isShowing());

    // Samples the top centre, where the outline is drawn, over a black backdrop.
    const auto outlined = [&]
    { return isNear (snapshotOver (button, juce::Colours::black).getPixelAt (20, 0), ring); };

    button.grabKeyboardFocus();
    ASSERT_TRUE (runUntil ([&]
                           { return button.hasKeyboardFocus (true); }))
        << "the window manager never focused the window";
    EXPECT_TRUE (outlined());

    button.giveAwayKeyboardFocus();
    ASSERT_TRUE (runUntil ([&]
                           { return ! button.hasKeyboardFocus (true); }));
    EXPECT_FALSE (outlined());

    button.grabKeyboardFocus();
    ASSERT_TRUE (runUntil ([&]
                           { return button.hasKeyboardFocus (true); }));
    style.showFocusOutline = false;
    button.setStyle (style);
    // setStyle takes effect at once: the button keeps focus, but the outline goes.
    EXPECT_FALSE (outlined()) << "focused, but the style has no focus outline";
}

} // namespace
