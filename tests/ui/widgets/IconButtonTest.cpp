/*
 * Checks how IconButton draws its icon, background and outline in each state, and where it places
 * the icon. distinctStyle gives every state its own colour, so one pixel tells which state was
 * drawn. The pixel at (20, 20) is inside the icon, (4, 20) is in the padding beside it, and (20,
 * 0) is on the top edge, where the toggled outline goes. Pointer states come from simulated mouse
 * events, or from setState for a held-down button with no mouse. Further tests cover an invisible
 * toggled colour, text that is not SVG, and the two shared styles.
 */
#include "ui/widgets/IconButton.h"
#include "ui/theme/StyleBuilders.h"

#include "harness/MouseEvents.h"
#include "harness/Snapshot.h"
#include "widgets/TestArt.h"

#include <gtest/gtest.h>

namespace
{
using ui_core::IconButton;
using namespace ui_test;

const juce::Colour backdrop { 0xff000000 };
const juce::Colour red { 0xffff0000 }, green { 0xff00ff00 }, blue { 0xff0000ff }, grey { 0xff808080 }, yellow { 0xffffff00 };
const juce::Colour cyan { 0xff00ffff }, magenta { 0xffff00ff }, orange { 0xffff8000 };

IconButton::Style distinctStyle()
{
    IconButton::Style s;
    s.normalIconColour = red;
    s.hoverIconColour = green;
    s.pressedIconColour = blue;
    s.disabledIconColour = grey;
    s.toggledIconColour = yellow;
    // A transparent background lets the normal state show the backdrop at (4, 20).
    s.backgroundColour = juce::Colours::transparentBlack;
    s.hoverBackgroundColour = cyan;
    s.hoverBackgroundOpacity = 0.5f;
    s.pressedBackgroundColour = magenta;
    s.pressedBackgroundOpacity = 0.25f;
    s.toggledOutlineColour = orange;
    s.cornerRadius = 0.0f;
    s.padding = 6;
    s.iconSize = 24; // a 40 x 40 button puts the icon square at 8..32
    return s;
}

enum class Pointer
{
    away,
    over,
    down,
    forcedDown // the button's state set to down directly, as a held key would
};

struct StateCase
{
    const char* name;
    bool enabled;
    bool toggled;
    Pointer pointer;
    juce::Colour icon;
    juce::Colour background; // as seen over the black backdrop
    bool outline;
};

class IconButtonStates : public ::testing::TestWithParam<StateCase>
{
};

TEST_P (IconButtonStates, DrawTheStatesIconBackgroundAndOutline)
{
    const auto& c = GetParam();
    IconButton button ("icon");
    button.setStyle (distinctStyle());
    button.setIcon (solidSquareIcon);
    button.setBounds (0, 0, 40, 40);
    button.setVisible (true);
    button.setEnabled (c.enabled);
    // dontSendNotification: only the drawn state matters here.
    button.setToggleState (c.toggled, juce::dontSendNotification);

    if (c.pointer == Pointer::over)
        mouse::enter (button, { 20.0f, 20.0f });
    else if (c.pointer == Pointer::down)
        mouse::press (button, { 20.0f, 20.0f });
    else if (c.pointer == Pointer::forcedDown)
        button.setState (juce::Button::buttonDown);

    const auto image = snapshotOver (button, backdrop);

    EXPECT_TRUE (isNear (image.getPixelAt (20, 20), c.icon)) << describe (image.getPixelAt (20, 20));
    EXPECT_TRUE (isNear (image.getPixelAt (4, 20), c.background)) << describe (image.getPixelAt (4, 20));
    // Where no outline is drawn, the top edge shows the background.
    EXPECT_TRUE (isNear (image.getPixelAt (20, 0), c.outline ? orange : c.background)) << describe (image.getPixelAt (20, 0));
}

// Expected backgrounds: cyan at distinctStyle's 0.5 opacity and magenta at its 0.25, each
// composited over black.
const auto hoverBackground = composite (backdrop, cyan.withAlpha (static_cast<juce::uint8> (0x80)));
const auto pressedBackground = composite (backdrop, magenta.withAlpha (static_cast<juce::uint8> (0x40)));

// The cases show the precedence between states. Disabled turns the icon grey and drops the pointer
// background even while held down, yet keeps the toggled outline. Toggled keeps the icon yellow
// under hover and press, while the background still follows the pointer.
INSTANTIATE_TEST_SUITE_P (
    Widgets,
    IconButtonStates,
    ::testing::Values (StateCase { "normal", true, false, Pointer::away, red, backdrop, false },
                       StateCase { "hover", true, false, Pointer::over, green, hoverBackground, false },
                       StateCase { "pressed", true, false, Pointer::down, blue, pressedBackground, false },
                       StateCase { "disabled", false, false, Pointer::away, grey, backdrop, false },
                       StateCase { "disabledWhileHeldDown", false, false, Pointer::forcedDown, grey, backdrop, false },
                       StateCase { "disabledAndToggled", false, true, Pointer::away, grey, backdrop, true },
                       StateCase { "toggled", true, true, Pointer::away, yellow, backdrop, true },
                       StateCase { "toggledUnderTheMouse", true, true, Pointer::over, yellow, hoverBackground, true },
                       StateCase { "toggledAndPressed", true, true, Pointer::down, yellow, pressedBackground, true }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST (IconButton, ToggledWithoutAToggledColourShowsNoIcon)
{
    auto style = distinctStyle();
    // A transparent toggled colour hides the icon rather than falling back to another state's
    // colour.
    style.toggledIconColour = juce::Colours::transparentBlack;

    IconButton button ("icon");
    button.setStyle (style);
    button.setIcon (solidSquareIcon);
    button.setBounds (0, 0, 40, 40);
    button.setVisible (true);
    button.setToggleState (true, juce::dontSendNotification);
    mouse::enter (button, { 20.0f, 20.0f });

    // With the icon invisible, its centre shows the hover background.
    EXPECT_TRUE (isNear (snapshotOver (button, backdrop).getPixelAt (20, 20), hoverBackground));
}

TEST (IconButton, TextThatIsNotSvgLeavesBackgroundAndOutlineOnly)
{
    IconButton button ("icon");
    button.setStyle (distinctStyle());
    button.setIcon (solidSquareIcon);
    // Text that fails to parse clears the earlier icon, while the background and toggled outline
    // still draw.
    button.setIcon ("<not svg");
    button.setBounds (0, 0, 40, 40);
    button.setVisible (true);
    button.setToggleState (true, juce::dontSendNotification);
    mouse::enter (button, { 20.0f, 20.0f });

    const auto image = snapshotOver (button, backdrop);
    EXPECT_TRUE (isNear (image.getPixelAt (20, 20), hoverBackground));
    EXPECT_TRUE (isNear (image.getPixelAt (20, 0), orange));
}

struct PlacementCase
{
    const char* name;
    int width, height, padding, iconSize;
    juce::Rectangle<int> square; // the icon's pixels, clipped to the button
};

class IconPlacement : public ::testing::TestWithParam<PlacementCase>
{
};

TEST_P (IconPlacement, CentresTheIconSquareInThePaddedBounds)
{
    const auto& c = GetParam();
    auto style = distinctStyle();
    style.padding = c.padding;
    style.iconSize = c.iconSize;

    IconButton button ("icon");
    button.setStyle (style);
    button.setIcon (solidSquareIcon);
    button.setBounds (0, 0, c.width, c.height);

    // Tolerance 8 on red; the result is the box around the icon's pixels.
    EXPECT_EQ (boundsOfColour (snapshotOver (button, backdrop), red, 8), c.square);
}

// In wideButton the inner area is 52 by 22, so the 22 square starts at 4 + (52 - 22) / 2 = 19. In
// chevronOverflowsItsRow the 15 square is centred in a 10-high row and clipped, leaving x 5 to 20
// at full height. In paddingLargerThanTheButton, padding 8 on each side shrinks the inner area to
// the point (8, 8). The 6 square around that point spans 5 to 11, clipped to 5 to 10.
INSTANTIATE_TEST_SUITE_P (Widgets,
                          IconPlacement,
                          ::testing::Values (PlacementCase { "modeButton", 30, 30, 4, 22, { 4, 4, 22, 22 } },
                                             PlacementCase { "optionButton", 24, 24, 2, 20, { 2, 2, 20, 20 } },
                                             PlacementCase { "wideButton", 60, 30, 4, 22, { 19, 4, 22, 22 } },
                                             PlacementCase { "chevronOverflowsItsRow", 25, 10, 0, 15, { 5, 0, 15, 10 } },
                                             PlacementCase { "paddingLargerThanTheButton", 10, 10, 8, 6, { 5, 5, 5, 5 } }),
                          [] (const auto& testInfo)
                          { return std::string (testInfo.param.name); });

TEST (IconButton, ModeButtonShowsAFocusRingWhenToggledAndAnOptionButtonDoesNot)
{
    const auto& solid = solidSquareIcon;

    IconButton mode ("mode"), option ("option");
    // The two shared styles carry their own colours, so the checks below test only where the ring
    // is present or absent.
    mode.setStyle (ui_core::makeModeButtonStyle());
    option.setStyle (ui_core::makeOptionButtonStyle());

    for (auto* button : { &mode, &option })
    {
        button->setIcon (solid);
        button->setBounds (0, 0, 30, 30);
        button->setToggleState (true, juce::dontSendNotification);
    }

    // When toggled, the mode style draws its ring colour at the top edge; the option style draws
    // nothing there.
    EXPECT_TRUE (isNear (snapshotOver (mode, backdrop).getPixelAt (15, 0), juce::Colour (0xffe07f75)));
    EXPECT_TRUE (isNear (snapshotOver (option, backdrop).getPixelAt (15, 0), backdrop));

    // Neither shows a background until the mouse is over it.
    mode.setToggleState (false, juce::dontSendNotification);
    EXPECT_TRUE (isNear (snapshotOver (mode, backdrop).getPixelAt (15, 1), backdrop));
}

} // namespace
