/*
 * Checks two look-and-feels by drawing or querying them directly, with no component on screen.
 * CustomScrollBarLookAndFeel gets a style whose thumb states and track states all use different
 * colours. It draws one scrollbar into a 100 × 100 image per case, and two sampled pixels show
 * which state colour won. Its default scrollbar width is checked against the style width.
 * ComboBoxPopupLookAndFeel is compared with the framework's LookAndFeel_V4 before a popup-menu
 * style is applied, then with the style's own values after.
 */
#include "ui/theme/StyleBuilders.h"
#include "ui/widgets/ComboBoxPopupLookAndFeel.h"
#include "ui/widgets/CustomScrollBarLookAndFeel.h"

#include "harness/Snapshot.h"

#include <gtest/gtest.h>

namespace
{
using namespace ui_test;

const juce::Colour backdrop { 0xff000000 };
// Three far-apart colours for the three thumb states, so a sampled thumb pixel names the state
// that was drawn.
const juce::Colour thumb { 0xffff0000 }, thumbHover { 0xff00ff00 }, thumbPressed { 0xff0000ff };
const juce::Colour track { 0xff303030 }, trackHover { 0xff606060 };

ui_core::CustomScrollBarLookAndFeel::Style distinctScrollBar()
{
    ui_core::CustomScrollBarLookAndFeel::Style s;
    s.thumbColour = thumb;
    s.thumbHoverColour = thumbHover;
    s.thumbPressedColour = thumbPressed;
    s.trackColour = track;
    s.trackHoverColour = trackHover;
    // A zero corner radius makes the thumb a plain rectangle.
    s.thumbCornerRadius = 0.0f;
    return s;
}

// The over and down flags passed to drawScrollbar, and the colours expected inside the thumb and
// on the track. Across the cases, the thumb takes pressed over hover over normal. The track
// follows only the over flag, so a press without over keeps the normal track. A transparent track
// lets the backdrop show through.
struct BarCase
{
    const char* name;
    bool vertical;
    bool over;
    bool down;
    bool transparentTrack;
    juce::Colour thumb;
    juce::Colour track;
};

class ScrollBarPrecedence : public ::testing::TestWithParam<BarCase>
{
};

// A 100 x 100 picture; the bar runs along it with the thumb over 30..60.
TEST_P (ScrollBarPrecedence, PressedBeatsHoverBeatsNormal)
{
    const auto& c = GetParam();
    ui_core::CustomScrollBarLookAndFeel lookAndFeel;
    auto style = distinctScrollBar();
    if (c.transparentTrack)
        style.trackColour = style.trackHoverColour = juce::Colours::transparentBlack;
    lookAndFeel.setStyle (style);

    juce::ScrollBar bar (c.vertical);
    juce::Image image (juce::Image::ARGB, 100, 100, true);
    {
        juce::Graphics g (image);
        g.fillAll (backdrop);
        // The last two arguments are the over and down flags; the orientation goes both to the
        // ScrollBar and to the drawing call.
        lookAndFeel.drawScrollbar (g, bar, 0, 0, 100, 100, c.vertical, 30, 30, c.over, c.down);
    }

    // 45 along the bar is mid-thumb and 80 is track past the thumb's end at 60. 50 across is the
    // middle of the bar's 100-pixel thickness.
    const auto inThumb = c.vertical ? juce::Point<int> (50, 45) : juce::Point<int> (45, 50);
    const auto inTrack = c.vertical ? juce::Point<int> (50, 80) : juce::Point<int> (80, 50);
    EXPECT_TRUE (isNear (image.getPixelAt (inThumb.x, inThumb.y), c.thumb)) << describe (image.getPixelAt (inThumb.x, inThumb.y));
    EXPECT_TRUE (isNear (image.getPixelAt (inTrack.x, inTrack.y), c.track)) << describe (image.getPixelAt (inTrack.x, inTrack.y));
}

INSTANTIATE_TEST_SUITE_P (
    Widgets,
    ScrollBarPrecedence,
    ::testing::Values (BarCase { "normal", true, false, false, false, thumb, track },
                       BarCase { "over", true, true, false, false, thumbHover, trackHover },
                       BarCase { "pressed", true, true, true, false, thumbPressed, trackHover },
                       BarCase { "pressedWithoutOver", true, false, true, false, thumbPressed, track },
                       BarCase { "horizontalOver", false, true, false, false, thumbHover, trackHover },
                       BarCase { "transparentTrackIsNotFilled", false, true, false, true, thumbHover, backdrop }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST (CustomScrollBarLookAndFeel, DefaultWidthIsTheStylesWidthTruncated)
{
    ui_core::CustomScrollBarLookAndFeel lookAndFeel;
    EXPECT_EQ (lookAndFeel.getDefaultScrollbarWidth(), 8);

    auto style = lookAndFeel.getStyle();
    style.width = 10.9f;
    lookAndFeel.setStyle (style);
    // 10.9 gives 10, so the width is cut, not rounded.
    EXPECT_EQ (lookAndFeel.getDefaultScrollbarWidth(), 10);
}

TEST (ComboBoxPopupLookAndFeel, StyleSetsTheMenuColoursAndFont)
{
    ui_core::ComboBoxPopupLookAndFeel lookAndFeel;
    // A plain LookAndFeel_V4 supplies the framework's default colours to compare against.
    const juce::LookAndFeel_V4 framework;
    EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::backgroundColourId), framework.findColour (juce::PopupMenu::backgroundColourId))
        << "a new look-and-feel applies nothing";

    const auto style = ui_core::makePopupMenuStyle();
    // setStyle writes the style's colours into the popup-menu colour ids, so findColour returns
    // them from then on.
    lookAndFeel.setStyle (style);
    EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::backgroundColourId), juce::Colour (0xff242323));
    EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::textColourId), juce::Colour (0xffb2afaf));
    EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::highlightedBackgroundColourId), juce::Colour (0x99141414));
    EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::highlightedTextColourId), juce::Colour (0xffe6877c));
    // The popup font also comes from the style, not the framework default.
    EXPECT_EQ (lookAndFeel.getPopupMenuFont(), style.font);
}

} // namespace
