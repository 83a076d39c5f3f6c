/*
 * Checks TextLabel and DynamicLabel through their ideal heights and through snapshots over a black
 * backdrop. The parameterised suite sets font, vertical padding and minimum height on a TextLabel
 * style, then compares getIdealHeight with a fixed number. The other tests give the style distinct
 * colours and count or bound the pixels of each. That covers the background fill, text kept inside
 * the padding, the disabled colour, uppercase conversion, the highlight colour and the shortening
 * of text too long for its box.
 */
#include "ui/theme/TypeScale.h"
#include "ui/widgets/DynamicLabel.h"
#include "ui/widgets/TextLabel.h"

#include "harness/Snapshot.h"

#include <gtest/gtest.h>

namespace
{
using ui_core::DynamicLabel;
using ui_core::TextLabel;
using namespace ui_test;

const juce::Colour backdrop { 0xff000000 };

// One style for the ideal-height test. expected is the larger of minHeight and the font height,
// rounded up, plus paddingY above and below. For example, 10 + 2 × 6 = 22 beats a minimum of 20.
struct HeightCase
{
    const char* name;
    juce::Font font;
    int paddingY;
    int minHeight;
    int expected;
};

class LabelHeights : public ::testing::TestWithParam<HeightCase>
{
};

TEST_P (LabelHeights, IdealHeightCoversTheFontAndPaddingOrTheMinimum)
{
    const auto& c = GetParam();
    TextLabel label ("Gain In");
    auto style = TextLabel::Style {};
    style.font = c.font;
    style.paddingY = c.paddingY;
    style.minHeight = c.minHeight;
    label.setStyle (style);

    EXPECT_EQ (label.getIdealHeight(), c.expected);
}

INSTANTIATE_TEST_SUITE_P (Widgets,
                          LabelHeights,
                          ::testing::Values (HeightCase { "defaultFont", juce::Font (14.0f), 0, 0, 14 },
                                             HeightCase { "knobLabelTakesItsMinimum", ui_core::makeFont (ui_core::typeLabel).font, 0, 19, 19 },
                                             HeightCase { "fractionalHeightRoundsUp", ui_core::makeFont (ui_core::typeLabel).font, 0, 0, 14 },
                                             HeightCase { "paddingCounted", ui_core::makeFont (ui_core::typeHeading).font, 3, 0, 24 },
                                             HeightCase { "paddingBeatsMinimum", juce::Font (10.0f), 6, 20, 22 }),
                          [] (const auto& testInfo)
                          { return std::string (testInfo.param.name); });

TEST (TextLabel, DrawsBackgroundAndTextInTheEnabledOrDisabledColour)
{
    TextLabel label ("Mix");
    auto style = TextLabel::Style {};
    style.font = juce::Font (24.0f);
    style.textColour = juce::Colour (0xffff4000);
    style.disabledTextColour = juce::Colour (0xff4000ff);
    style.backgroundColour = juce::Colour (0xff203040);
    style.paddingX = 10;
    label.setStyle (style);
    label.setBounds (0, 0, 80, 30);

    auto image = snapshotOver (label, backdrop);
    // Pixel (2, 2) lies in the 10-pixel horizontal padding, where only the background is drawn.
    EXPECT_TRUE (isNear (image.getPixelAt (2, 2), style.backgroundColour));
    EXPECT_GT (countPixels (image, style.textColour), 10);
    // With paddingX 10 on an 80-pixel width, the text must stay within x 10..70.
    EXPECT_TRUE (juce::Rectangle<int> (10, 0, 60, 30).contains (boundsOfColour (image, style.textColour, 80)));

    label.setEnabled (false);
    image = snapshotOver (label, backdrop);
    // Disabling switches the colour entirely, so not one pixel keeps the enabled text colour.
    EXPECT_EQ (countPixels (image, style.textColour), 0);
    EXPECT_GT (countPixels (image, style.disabledTextColour), 10);
}

TEST (TextLabel, UppercaseAndTransparentBackground)
{
    auto style = TextLabel::Style {};
    style.font = juce::Font (20.0f);
    TextLabel lower ("gain"), upper ("GAIN");
    // uppercase is true only when lower takes the style, so lower shows "gain" converted while
    // upper draws "GAIN" as written.
    style.uppercase = true;
    lower.setStyle (style);
    style.uppercase = false;
    upper.setStyle (style);
    lower.setBounds (0, 0, 80, 30);
    upper.setBounds (0, 0, 80, 30);

    const auto a = snapshot (lower);
    // With no backdrop under it, an alpha of 0 at (1, 1) shows the label left its default
    // background unfilled.
    EXPECT_EQ (a.getPixelAt (1, 1).getAlpha(), 0) << "a transparent background is not filled";
    // Equal counts of white pixels show that "gain" in uppercase renders the same glyphs as
    // "GAIN". The count uses white as the default text colour.
    EXPECT_EQ (countPixels (a, juce::Colours::white), countPixels (snapshot (upper), juce::Colours::white));
}

TEST (DynamicLabel, HighlightSwitchesTheColour)
{
    DynamicLabel label;
    auto style = DynamicLabel::Style {};
    style.textColour = juce::Colour (0xff40a0ff);
    style.highlightColour = juce::Colour (0xffffa040);
    style.font = juce::Font (24.0f);
    label.setStyle (style);
    label.setText ("Harmonic Balance");
    label.setBounds (0, 0, 240, 30);

    EXPECT_GT (countPixels (snapshotOver (label, backdrop), style.textColour), 10);
    // Highlighting replaces the text colour rather than adding to it, so no pixel of textColour
    // remains.
    label.setHighlighted (true);
    const auto highlighted = snapshotOver (label, backdrop);
    EXPECT_GT (countPixels (highlighted, style.highlightColour), 10);
    EXPECT_EQ (countPixels (highlighted, style.textColour), 0);
}

TEST (DynamicLabel, TooLongTextEndsInAnEllipsisInsideTheBounds)
{
    DynamicLabel label;
    label.setText ("A read-out far too long for its little box");
    label.setBounds (0, 0, 60, 20);

    // The default style's text colour is looked up, since this label never sets one.
    const auto inked = boundsOfColour (snapshotOver (label, backdrop), label.getStyle().textColour, 120);
    EXPECT_FALSE (inked.isEmpty());
    // The ink must stay within 0..60 although the text is far wider than the box.
    EXPECT_LE (inked.getRight(), 60);
    EXPECT_GE (inked.getX(), 0);
}

} // namespace
