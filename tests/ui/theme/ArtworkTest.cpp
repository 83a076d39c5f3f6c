/*
 * Checks that the artwork's icons, logo layers and skier poses parse from SVG, paint only the
 * expected colours and sit on their expected canvases. Three helpers support the tests: one walks
 * a drawable's component tree to collect its painted colours, one renders a drawable into a square
 * image, and one counts pixels of one exact colour. expectTintable chains all three. It parses the
 * SVG, requires the tintable colour, tints a copy, then checks that the tint replaced that colour
 * both in the tree and in rendered pixels. The parameterised suites run over allIcons and
 * allSkierPoses, with each case named by the matching name function.
 */
#include "ui/theme/Artwork.h"
#include "ui/widgets/SvgDrawable.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace
{
using namespace ui_core;

const juce::Colour tint { 0xff3fa9f5 };
const juce::Colour white { 0xffffffff };

/** Every solid colour the drawable paints with, fills and visible strokes alike. */
std::set<juce::uint32> paintedColours (const juce::Drawable& drawable)
{
    std::set<juce::uint32> colours;
    // Wrapping the lambda in std::function lets it call itself, so the drawable and every
    // descendant are visited depth-first. The set keeps each colour once, however many shapes
    // paint it.
    std::function<void (const juce::Component&)> visit = [&] (const juce::Component& c)
    {
        if (const auto* shape = dynamic_cast<const juce::DrawableShape*> (&c))
        {
            if (shape->getFill().isColour() && shape->getFill().colour.getAlpha() != 0)
                colours.insert (shape->getFill().colour.getARGB());
            // A stroke counts only when its thickness is above zero, so a stroke colour on an
            // unstroked shape is ignored.
            if (shape->getStrokeType().getStrokeThickness() > 0.0f && shape->getStrokeFill().isColour() && shape->getStrokeFill().colour.getAlpha() != 0)
                colours.insert (shape->getStrokeFill().colour.getARGB());
        }
        for (const auto* child : c.getChildren())
            visit (*child);
    };
    visit (drawable);
    return colours;
}

juce::Image render (const juce::Drawable& drawable, int size)
{
    // The true argument clears the image to transparent, so pixels left unpainted never match an
    // opaque colour.
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    drawable.drawWithin (g, juce::Rectangle<float> (0.0f, 0.0f, static_cast<float> (size), static_cast<float> (size)), juce::RectanglePlacement::centred, 1.0f);
    return image;
}

int opaquePixelsOf (const juce::Image& image, juce::Colour colour)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) == colour)
                ++count;
    return count;
}

/** Parses, has tintable parts, and after tinting paints the tint and no black at all. */
void expectTintable (const char* svg)
{
    const auto source = parseSvg (svg);
    ASSERT_NE (source, nullptr);
    // A set holds a value at most once, so a count of 1 means the colour is present.
    EXPECT_TRUE (paintedColours (*source).count (tintableColour.getARGB()) == 1) << "no part in #000000";

    const auto tinted = tintedCopy (source.get(), tint);
    const auto colours = paintedColours (*tinted);
    EXPECT_EQ (colours.count (tintableColour.getARGB()), 0u);
    EXPECT_EQ (colours.count (tint.getARGB()), 1u);
    // Rendering shows the tint actually reaches pixels, not just the fill objects; more than 10
    // pixels at 96 px must match exactly.
    EXPECT_GT (opaquePixelsOf (render (*tinted, 96), tint), 10);
}

class Icons : public ::testing::TestWithParam<Icon>
{
};

TEST_P (Icons, ParseIntoTheirCanvasAndTint)
{
    const auto icon = GetParam();
    expectTintable (getIconSvg (icon));

    // The invisible frame makes every icon as large as its canvas, so all scale alike.
    const bool chevron = icon == Icon::chevronUp || icon == Icon::chevronDown;
    // Chevrons use a 12 by 6 canvas and the other icons use 24 by 24, both with their origin at
    // 0,0.
    const auto canvas = chevron ? juce::Rectangle<float> (12.0f, 6.0f) : juce::Rectangle<float> (24.0f, 24.0f);
    EXPECT_EQ (parseSvg (getIconSvg (icon))->getDrawableBounds(), canvas);

    const auto colours = paintedColours (*parseSvg (getIconSvg (icon)));
    EXPECT_EQ (colours, std::set<juce::uint32> { tintableColour.getARGB() }) << "an icon is drawn in its tint only";
}

INSTANTIATE_TEST_SUITE_P (Artwork,
                          Icons,
                          ::testing::ValuesIn (allIcons),
                          [] (const auto& testInfo)
                          { return std::string (getIconName (testInfo.param)); });

TEST (Artwork, LogoLayersLieOnTheirCanvasAndTint)
{
    juce::Rectangle<float> all;
    for (const auto* layer : getLogoLayerSvgs())
    {
        SCOPED_TRACE (juce::String (layer).substring (0, 200).toStdString());
        expectTintable (layer);

        const auto bounds = parseSvg (layer)->getDrawableBounds();
        // Each layer must lie within the 6.35 square. The union then checks that the layers
        // together cover most of it.
        EXPECT_TRUE (juce::Rectangle<float> (6.35f, 6.35f).contains (bounds)) << bounds.toString();
        all = all.getUnion (bounds);
    }
    // 5.5 out of 6.35 is about 87 percent of each side.
    EXPECT_GT (all.getWidth(), 5.5f) << "the mark fills most of its canvas";
    EXPECT_GT (all.getHeight(), 5.5f);
}

class SkierPoses : public ::testing::TestWithParam<SkierPose>
{
};

TEST_P (SkierPoses, AreTwoColourDrawingsStandingOnTheirCanvas)
{
    const auto skier = parseSvg (getSkierSvg (GetParam()));
    ASSERT_NE (skier, nullptr);
    EXPECT_EQ (paintedColours (*skier), (std::set<juce::uint32> { tintableColour.getARGB(), white.getARGB() }));
    EXPECT_EQ (skier->getDrawableBounds(), juce::Rectangle<float> (24.0f, 24.0f));

    // The dark and light parts each take their own colour.
    auto recoloured = skier->createCopy();
    // Mapping the two source colours to two distinct values lets the pixel counts tell the dark
    // and light parts apart.
    recoloured->replaceColour (tintableColour, juce::Colour (0xff141414));
    recoloured->replaceColour (white, juce::Colour (0xffb2afaf));
    const auto image = render (*recoloured, 64);
    EXPECT_GT (opaquePixelsOf (image, juce::Colour (0xff141414)), 5);
    EXPECT_GT (opaquePixelsOf (image, juce::Colour (0xffb2afaf)), 50);

    // The skis run along the bottom of the canvas, where the skier meets the curve.
    int lowestInk = 0;
    // Rows are scanned top to bottom, so lowestInk ends as the last row with any pixel above half
    // alpha. Row 60 or below means the bottom 4 of 64 rows, about 1.5 canvas units.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 128)
                lowestInk = y;
    EXPECT_GE (lowestInk, 60);
}

INSTANTIATE_TEST_SUITE_P (Artwork,
                          SkierPoses,
                          ::testing::ValuesIn (allSkierPoses),
                          [] (const auto& testInfo)
                          { return std::string (getSkierPoseName (testInfo.param)); });

TEST (Artwork, TextThatIsNotSvgGivesNoDrawable)
{
    // A null pointer, an empty string, malformed text and well-formed non-SVG XML must all give
    // null, and tinting null must also give null.
    EXPECT_EQ (parseSvg (nullptr), nullptr);
    EXPECT_EQ (parseSvg (""), nullptr);
    EXPECT_EQ (parseSvg ("not xml <"), nullptr);
    EXPECT_EQ (parseSvg ("<html><body/></html>"), nullptr);
    EXPECT_EQ (tintedCopy (nullptr, tint), nullptr);
}

} // namespace
