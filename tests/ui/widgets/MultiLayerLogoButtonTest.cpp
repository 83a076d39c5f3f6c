/*
 * Tests how the multi-layer logo button draws its stacked SVG layers inside a square in its
 * bounds, colouring each layer from the style's per-layer colour sets. Each test builds a button,
 * gives it a style, layers and bounds, then snapshots it over a black backdrop and measures where
 * given colours land. The tests check the square's position for several sizes and that layer 5 is
 * drawn over layer 0. They also check that hovering switches colour set and adds a translucent
 * backdrop fill, that pressing leaves the picture unchanged, and that the shipped logo fills most
 * of its square.
 */
#include "ui/widgets/MultiLayerLogoButton.h"
#include "ui/theme/Artwork.h"

#include "harness/MouseEvents.h"
#include "harness/Snapshot.h"
#include "widgets/TestArt.h"

#include <gtest/gtest.h>

namespace
{
using ui_core::MultiLayerLogoButton;
using namespace ui_test;

// Opaque black, so any pixel the button leaves untouched reads back as exactly this colour.
const juce::Colour backdrop { 0xff000000 };
// The four colours are far apart, so a tolerance of 2 cannot confuse the normal and hover colours
// of the two visible layers.
const juce::Colour base { 0xff3060c0 }, baseHover { 0xff60c030 }, top { 0xffc03060 }, topHover { 0xfff0f0f0 };

/** Layer 0 covers the canvas, layer 5 its middle; the others are empty or broken. */
std::array<const char*, 6> testLayers()
{
    return { fullCanvasLayer, nullptr, "", "<broken", nullptr, centreLayer };
}

MultiLayerLogoButton::Style testStyle (int logoSize, int padding)
{
    MultiLayerLogoButton::Style s;
    // Entry i of each colour set belongs to layer i of testLayers, so only slots 0 and 5 carry
    // colours the tests look for.
    s.normalColours = { base, juce::Colours::white, juce::Colours::white, juce::Colours::white, juce::Colours::white, top };
    s.hoverColours = { baseHover, juce::Colours::white, juce::Colours::white, juce::Colours::white, juce::Colours::white, topHover };
    s.logoSize = logoSize;
    s.padding = padding;
    return s;
}

// One geometry case: square is the expected logo area in component pixels for the given bounds,
// logo size and padding.
struct SquareCase
{
    const char* name;
    int width, height, logoSize, padding;
    juce::Rectangle<int> square;
};

class LogoSquare : public ::testing::TestWithParam<SquareCase>
{
};

TEST_P (LogoSquare, LayersFillTheirSquareInOrder)
{
    const auto& c = GetParam();
    MultiLayerLogoButton logo ("logo");
    logo.setStyle (testStyle (c.logoSize, c.padding));
    logo.setLayers (testLayers());
    logo.setBounds (0, 0, c.width, c.height);

    const auto image = snapshotOver (logo, backdrop);
    // Layer 0 fills the canvas and layer 5 only its middle, so the union of both colours' bounds
    // (tolerance 2 for smoothed edges) is the whole drawn logo.
    const auto drawn = boundsOfColour (image, base, 2).getUnion (boundsOfColour (image, top, 2));

    EXPECT_EQ (drawn, c.square);
    // At the square's centre both layers cover the pixel, so seeing top there shows layer 5
    // painted after layer 0.
    EXPECT_TRUE (isNear (image.getPixelAt (c.square.getCentreX(), c.square.getCentreY()), top)) << "layer 5 drawn over layer 0";
    EXPECT_TRUE (isNear (image.getPixelAt (c.square.getX() + 1, c.square.getY() + 1), base));
}

// The square is centred in the bounds: header (52 - 48) / 2 = 2, defaults (36 - 30) / 2 = 3, and
// wideAndShort x = (40 - 20) / 2 = 10, y = (30 - 20) / 2 = 5, where padding 3 does not set the
// offset.
INSTANTIATE_TEST_SUITE_P (Widgets,
                          LogoSquare,
                          ::testing::Values (SquareCase { "header", 52, 52, 48, 2, { 2, 2, 48, 48 } },
                                             SquareCase { "defaults", 36, 36, 30, 3, { 3, 3, 30, 30 } },
                                             SquareCase { "wideAndShort", 40, 30, 20, 3, { 10, 5, 20, 20 } }),
                          [] (const auto& testInfo)
                          { return std::string (testInfo.param.name); });

// Hover is driven through the harness mouse events, so the button must be visible to receive them.
TEST (MultiLayerLogoButton, HoverUsesTheSecondColourSetAndPressingChangesNothing)
{
    MultiLayerLogoButton logo ("logo");
    auto style = testStyle (48, 2);
    style.hoverBackgroundColour = juce::Colours::white;
    // A white fill at opacity 0.5 becomes 0x80ffffff, which the expectation below composites over
    // the backdrop.
    style.hoverBackgroundOpacity = 0.5f;
    logo.setStyle (style);
    logo.setLayers (testLayers());
    // In 56 x 56 a 48-pixel logo sits at 4..52, so (1, 1) and (1, 28) lie outside it and show only
    // the hover fill, while (6, 6) is inside where only layer 0 covers.
    logo.setBounds (0, 0, 56, 56);
    logo.setVisible (true);

    EXPECT_TRUE (isNear (snapshotOver (logo, backdrop).getPixelAt (1, 1), backdrop)) << "no hover fill at rest";

    mouse::enter (logo, { 28.0f, 28.0f });
    const auto hovered = snapshotOver (logo, backdrop);
    EXPECT_TRUE (isNear (hovered.getPixelAt (6, 6), baseHover));
    EXPECT_TRUE (isNear (hovered.getPixelAt (28, 28), topHover));
    EXPECT_TRUE (isNear (hovered.getPixelAt (1, 28), composite (backdrop, juce::Colour (0x80ffffff))));

    mouse::press (logo, { 28.0f, 28.0f });
    ASSERT_TRUE (logo.isDown());
    const auto pressed = snapshotOver (logo, backdrop);
    // Tolerance 0 counts exact colour matches, so any change on press, even a slight tint, would
    // alter the counts.
    EXPECT_EQ (countPixels (pressed, baseHover, 0), countPixels (hovered, baseHover, 0));
    EXPECT_EQ (countPixels (pressed, topHover, 0), countPixels (hovered, topHover, 0));
    EXPECT_TRUE (isNear (pressed.getPixelAt (1, 28), hovered.getPixelAt (1, 28), 0));
}

// Uses the real logo layers with every layer in the base colour, so all of the mark shows as one
// colour.
TEST (MultiLayerLogoButton, TheMarkFillsMostOfItsSquare)
{
    MultiLayerLogoButton logo ("logo");
    auto style = testStyle (48, 2);
    style.normalColours.fill (base);
    logo.setStyle (style);
    logo.setLayers (ui_core::getLogoLayerSvgs());
    logo.setBounds (0, 0, 52, 52);

    const auto drawn = boundsOfColour (snapshotOver (logo, backdrop), base, 2);
    EXPECT_TRUE (juce::Rectangle<int> (2, 2, 48, 48).contains (drawn)) << drawn.toString();
    // A width and height of at least 42 of the 48-pixel square are required, so the mark cannot
    // shrink to a small inset.
    EXPECT_GE (drawn.getWidth(), 42);
    EXPECT_GE (drawn.getHeight(), 42);
}

} // namespace
