/*
 * Renders TextButton over a black backdrop and samples pixels to check which text, background,
 * opacity and border it picks for each mix of enabled, toggled, toggled-text colour and pointer
 * state. distinctStyle gives every state its own values, so a sampled colour names the state it
 * came from. The parameterised table sets up each case, and composite() turns the expected colours
 * into the pixels they should produce. Two further tests check that the uppercase flag draws
 * capitalised text and that long text stays inside the padded area.
 */
#include "ui/widgets/TextButton.h"
#include "ui/theme/ColourRules.h"
#include "ui/theme/TypeScale.h"

#include "harness/MouseEvents.h"
#include "harness/Snapshot.h"

#include <gtest/gtest.h>

namespace
{
using ui_core::TextButton;
using namespace ui_test;

// Every snapshot is composited over this opaque backdrop, so expected pixels can be computed with
// composite().
const juce::Colour backdrop { 0xff000000 };

// Text colours, one per state.
const juce::Colour textNormal { 0xffff0000 }, textHover { 0xff00ff00 }, textPressed { 0xff0000ff }, textDisabled { 0xff808080 }, textToggled { 0xffffff00 };
// Background colours and opacities, one per state.
const juce::Colour bgNormal { 0xff20a0ff }, bgHover { 0xffa020ff }, bgPressed { 0xffa0ff20 }, bgToggled { 0xffff20a0 };
// Border colours, one per state.
const juce::Colour borderNormal { 0xff602020 }, borderHover { 0xff206020 }, borderPressed { 0xff202060 }, borderToggled { 0xff606020 };

// Each state gets its own text, background, border and opacity here, so any sampled pixel tells
// which state's value was chosen. The zero corner radius keeps the edge samples clear of rounding.
TextButton::Style distinctStyle()
{
    TextButton::Style s;
    s.font = ui_core::makeFont (ui_core::typeHeading).font.withHeight (28.0f);
    s.textColour = textNormal;
    s.textHoverColour = textHover;
    s.textPressedColour = textPressed;
    s.textDisabledColour = textDisabled;
    s.textToggledColour = textToggled;
    s.backgroundColour = bgNormal;
    s.backgroundHoverColour = bgHover;
    s.backgroundPressedColour = bgPressed;
    s.backgroundToggledColour = bgToggled;
    s.borderColour = borderNormal;
    s.borderHoverColour = borderHover;
    s.borderPressedColour = borderPressed;
    s.borderToggledColour = borderToggled;
    s.backgroundOpacity = 1.0f;
    s.backgroundHoverOpacity = 0.8f;
    s.backgroundPressedOpacity = 0.6f;
    s.toggledOpacity = 0.4f;
    s.toggledHoverOpacity = 0.3f;
    s.toggledPressedOpacity = 0.2f;
    s.cornerRadius = 0.0f;
    return s;
}

enum class Pointer
{
    away,
    over,
    down
};

struct PrecedenceCase
{
    const char* name;
    bool enabled;
    bool toggled;
    bool toggledTextSet;
    Pointer pointer;
    juce::Colour text;
    juce::Colour background;
    float opacity;
    juce::Colour border;
};

class TextButtonPrecedence : public ::testing::TestWithParam<PrecedenceCase>
{
};

TEST_P (TextButtonPrecedence, PicksTextBackgroundAndBorderByState)
{
    // The table encodes this precedence. Toggled beats hover and uses toggledHoverOpacity 0.3. A
    // press takes its text and border from the pressed state but keeps the toggled background at
    // toggledPressedOpacity 0.2. Disabled takes the disabled text and the normal background at
    // opacity 1.0, yet keeps the toggled border.
    const auto& c = GetParam();
    auto style = distinctStyle();
    // A transparent toggled text colour stands for unset, and the table then expects the normal
    // text colour while toggled.
    if (! c.toggledTextSet)
        style.textToggledColour = juce::Colours::transparentBlack;

    TextButton button ("text");
    button.setStyle (style);
    button.setText ("MW");
    button.setBounds (0, 0, 120, 44);
    button.setVisible (true);
    button.setEnabled (c.enabled);
    button.setToggleState (c.toggled, juce::dontSendNotification);
    if (c.pointer == Pointer::over)
        mouse::enter (button, { 60.0f, 22.0f });
    else if (c.pointer == Pointer::down)
        mouse::press (button, { 60.0f, 22.0f });

    const auto image = snapshotOver (button, backdrop);
    // This is the expected fill: the state's background at the alpha that alphaForOpacity gives
    // for its opacity, laid over the backdrop.
    const auto background = composite (backdrop, c.background.withAlpha (ui_core::alphaForOpacity (c.opacity)));

    // (4, 22) lies inside the left edge, clear of the text area and of the top border row sampled
    // next.
    EXPECT_TRUE (isNear (image.getPixelAt (4, 22), background)) << describe (image.getPixelAt (4, 22));
    // (60, 0) is on the top border, which is drawn over the button's own fill.
    EXPECT_TRUE (isNear (image.getPixelAt (60, 0), composite (background, c.border))) << describe (image.getPixelAt (60, 0));

    // Solid glyph pixels: many in the expected colour, none in any other state's text colour.
    const auto textArea = juce::Rectangle<int> (10, 6, 100, 32);
    // Glyphs are drawn over the fill, so the expected glyph pixel is the text colour composited on
    // the background.
    const auto textColour = composite (background, c.text);
    EXPECT_GT (countPixels (image, textColour, 3, textArea), 20) << "text in " << describe (c.text);
    // No pixel may match another state's text colour, which catches a wrong state that would still
    // have drawn enough matching pixels.
    for (const auto other : { textNormal, textHover, textPressed, textDisabled, textToggled })
    {
        if (other != c.text)
        {
            EXPECT_EQ (countPixels (image, composite (background, other), 3, textArea), 0) << "text in " << describe (other);
        }
    }
}

INSTANTIATE_TEST_SUITE_P (
    Widgets,
    TextButtonPrecedence,
    ::testing::Values (PrecedenceCase { "normal", true, false, true, Pointer::away, textNormal, bgNormal, 1.0f, borderNormal },
                       PrecedenceCase { "hover", true, false, true, Pointer::over, textHover, bgHover, 0.8f, borderHover },
                       PrecedenceCase { "pressed", true, false, true, Pointer::down, textPressed, bgPressed, 0.6f, borderPressed },
                       PrecedenceCase { "disabled", false, false, true, Pointer::away, textDisabled, bgNormal, 1.0f, borderNormal },
                       PrecedenceCase { "toggled", true, true, true, Pointer::away, textToggled, bgToggled, 0.4f, borderToggled },
                       PrecedenceCase { "toggledBeatsHover", true, true, true, Pointer::over, textToggled, bgToggled, 0.3f, borderToggled },
                       PrecedenceCase { "pressedBeatsToggled", true, true, true, Pointer::down, textPressed, bgToggled, 0.2f, borderPressed },
                       PrecedenceCase { "toggledWithoutToggledTextUsesNormalText", true, true, false, Pointer::over, textNormal, bgToggled, 0.3f, borderToggled },
                       PrecedenceCase { "disabledBeatsToggled", false, true, true, Pointer::away, textDisabled, bgNormal, 1.0f, borderToggled }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST (TextButton, UppercaseDrawsTheCapitalisedText)
{
    // The first button holds mixed-case text with uppercase on, the second capitals with it off.
    // Equal counts of normal-text pixels show that uppercase draws the capitalised string.
    auto style = distinctStyle();
    TextButton lower ("lower"), upper ("upper");
    lower.setText ("Crunch");
    upper.setText ("CRUNCH");
    style.uppercase = true;
    lower.setStyle (style);
    style.uppercase = false;
    upper.setStyle (style);

    for (auto* b : { &lower, &upper })
        b->setBounds (0, 0, 160, 44);

    const auto a = snapshotOver (lower, backdrop);
    const auto b = snapshotOver (upper, backdrop);
    EXPECT_EQ (countPixels (a, textNormal, 3), countPixels (b, textNormal, 3));
    EXPECT_GT (countPixels (a, textNormal, 3), 20);
}

TEST (TextButton, TextStaysInsideThePaddedArea)
{
    auto style = distinctStyle();
    // In 160 x 44, padding 30 and 6 leaves the text area (30, 6, 100, 32). Hiding the background
    // and border leaves the glyphs as the only ink in the text colour.
    style.paddingX = 30;
    style.paddingY = 6;
    style.backgroundOpacity = 0.0f;
    style.borderColour = juce::Colours::transparentBlack;

    TextButton button ("text");
    button.setStyle (style);
    button.setText ("A long preset name that does not fit");
    button.setBounds (0, 0, 160, 44);

    const auto inked = boundsOfColour (snapshotOver (button, backdrop), textNormal, 120);
    EXPECT_FALSE (inked.isEmpty());
    // The long text must be cut inside that area rather than spill into the padding.
    EXPECT_TRUE (juce::Rectangle<int> (30, 6, 100, 32).contains (inked)) << inked.toString();
}

} // namespace
