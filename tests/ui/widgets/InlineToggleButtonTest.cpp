/*
 * Renders InlineToggleButton over a black backdrop and checks its layout and mouse behaviour from
 * the pixels alone. The parameterised suite builds two buttons at the same size, one without a
 * label and one with a label. The unlabelled button's only ink is the dot, so a brightness
 * centroid locates the dot. The labelled button shows where the text lands through the bounds of
 * the label colour. The second test sends the harness's mouse events to check the hover fill, the
 * outline, toggling on click and the onClick count.
 */
#include "ui/widgets/InlineToggleButton.h"

#include "harness/MouseEvents.h"
#include "harness/Snapshot.h"

#include <gtest/gtest.h>

namespace
{
using ui_core::InlineToggleButton;
using namespace ui_test;

const juce::Colour backdrop { 0xff000000 };
// The label colour differs from the black backdrop, so the text's pixels can be bounded on their
// own.
const juce::Colour label { 0xff40c0ff };

// One button height with the expected text rectangle and dot centre. At height 41 the inner height
// is 33 and the text row is floor(31 / 2) = 15. The dot row then starts at 4 + 15 + 2 = 21 and is
// 33 - 15 - 2 = 16 high, so the dot centres on 29.
struct RowCase
{
    const char* name;
    int height;
    juce::Rectangle<int> textRow;
    float dotCentreY;
};

class ToggleRows : public ::testing::TestWithParam<RowCase>
{
};

/** The coverage-weighted centre of whatever is drawn over the black backdrop. */
juce::Point<float> inkCentre (const juce::Image& image)
{
    // Black pixels weigh zero, so only drawn pixels pull the centre. Each pixel counts at its
    // middle, so a dot covering pixels 36..43 centres on exactly 40.
    double weight = 0.0, sumX = 0.0, sumY = 0.0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const double w = image.getPixelAt (x, y).getPerceivedBrightness();
            weight += w;
            sumX += w * (x + 0.5);
            sumY += w * (y + 0.5);
        }
    return { static_cast<float> (sumX / weight), static_cast<float> (sumY / weight) };
}

TEST_P (ToggleRows, LabelAboveTheDotWithinThePadding)
{
    const auto& c = GetParam();
    auto style = InlineToggleButton::Style {};
    style.labelColour = label;

    InlineToggleButton unlabelled (""), labelled ("DC Block");
    for (auto* toggle : { &unlabelled, &labelled })
    {
        toggle->setStyle (style);
        toggle->setBounds (0, 0, 80, c.height);
    }

    // Both states are checked because the dot switches between dotOffColour and dotOnColour, and
    // its position must not move with the state.
    for (const bool on : { false, true })
    {
        SCOPED_TRACE (on ? "on" : "off");
        // dontSendNotification changes the state without running the click callback.
        unlabelled.setToggleState (on, juce::dontSendNotification);
        labelled.setToggleState (on, juce::dontSendNotification);
        const auto dotColour = on ? style.dotOnColour : style.dotOffColour;

        const auto dotOnly = snapshotOver (unlabelled, backdrop);
        const auto centre = inkCentre (dotOnly);
        // The width is 80, so a horizontally centred dot has its centre at 40.
        EXPECT_NEAR (centre.x, 40.0f, 0.1f);
        EXPECT_NEAR (centre.y, c.dotCentreY, 0.1f);
        EXPECT_GT (countPixels (dotOnly, dotColour), 30);

        const auto text = boundsOfColour (snapshotOver (labelled, backdrop), label, 60);
        // Rows of 4 pixels or less are too short to hold text, so the 16-pixel case, with its
        // 3-pixel row, checks only the dot.
        if (c.textRow.getHeight() > 4)
        {
            EXPECT_FALSE (text.isEmpty());
            EXPECT_TRUE (c.textRow.contains (text)) << text.toString();
        }
    }
}

// Default style: padding 6 x 4, gap 2, dot 8. Height 16: inner 8, text row floor(6 / 2) = 3,
// dot row 3 from y 9, so the dot (larger than its row) is centred on 10.5.
INSTANTIATE_TEST_SUITE_P (Widgets,
                          ToggleRows,
                          ::testing::Values (RowCase { "height16", 16, { 6, 4, 68, 3 }, 10.5f },
                                             RowCase { "height40", 40, { 6, 4, 68, 15 }, 28.5f },
                                             RowCase { "height41", 41, { 6, 4, 68, 15 }, 29.0f }),
                          [] (const auto& testInfo)
                          { return std::string (testInfo.param.name); });

TEST (InlineToggleButton, ClickTogglesAndHoverFillsAndOutlines)
{
    InlineToggleButton toggle ("Soft Clip");
    toggle.setBounds (0, 0, 80, 40);
    toggle.setVisible (true);
    int clicks = 0;
    toggle.onClick = [&]
    { ++clicks; };

    const auto style = toggle.getStyle();
    // The expected hover colour is hoverFillColour at alpha 0x1a, blended over the backdrop as the
    // harness composites it.
    const auto fill = composite (backdrop, style.hoverFillColour.withAlpha (static_cast<juce::uint8> (0x1a)));

    // Pixel (3, 20) lies in the 6-pixel left padding, clear of dot and label, so it shows only the
    // background.
    EXPECT_TRUE (isNear (snapshotOver (toggle, backdrop).getPixelAt (3, 20), backdrop));

    mouse::enter (toggle, { 40.0f, 20.0f });
    const auto hovered = snapshotOver (toggle, backdrop);
    EXPECT_TRUE (isNear (hovered.getPixelAt (3, 20), fill)) << describe (hovered.getPixelAt (3, 20));
    // The top-edge pixel must be brighter than the fill, which shows an outline drawn on top of
    // it.
    EXPECT_GT (hovered.getPixelAt (40, 0).getBrightness(), fill.getBrightness()) << "outline over the fill";

    mouse::click (toggle, { 40.0f, 20.0f });
    EXPECT_TRUE (toggle.getToggleState());
    mouse::click (toggle, { 40.0f, 20.0f });
    EXPECT_FALSE (toggle.getToggleState());
    // Each click runs onClick once, so two clicks count 2 and bring the state back to off.
    EXPECT_EQ (clicks, 2);

    mouse::exit (toggle);
    EXPECT_TRUE (isNear (snapshotOver (toggle, backdrop).getPixelAt (3, 20), backdrop));
}

} // namespace
