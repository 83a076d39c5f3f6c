/*
 * Checks how getTypeface maps a family and a weight to one of the embedded faces, including the
 * fallbacks for weights and families it does not recognise. It also checks that repeated or
 * fallback requests share one typeface object. The type-scale tests then require each makeFont
 * entry to use the expected face, height, line height, tracking and case. Text is rendered into
 * images and the pixels compared, to prove the glyphs really come from that face and not from the
 * default system font. Enum values are built from raw integers so that codes outside the named
 * enumerators can be passed.
 */
#include "ui/theme/Typefaces.h"
#include "ui/theme/TypeScale.h"

#include <gtest/gtest.h>

namespace
{
using namespace ui_core;

// static_cast lets the rows pass codes that no enumerator names, such as 4, 9, 200 or 255.
FontFamily family (int code) { return static_cast<FontFamily> (code); }
FontWeight weight (int code) { return static_cast<FontWeight> (code); }

// Family and weight are raw integer codes, converted by the helpers above. The expected name and
// style are the strings the typeface itself reports.
struct PickerCase
{
    const char* name;
    int family;
    int weight;
    const char* expectedName;
    const char* expectedStyle;
};

class TypefacePicker : public ::testing::TestWithParam<PickerCase>
{
};

TEST_P (TypefacePicker, ChoosesTheEmbeddedFace)
{
    const auto& c = GetParam();
    const auto face = getTypeface (family (c.family), weight (c.weight));

    // ASSERT rather than EXPECT, so a null face ends the test before the dereferences below.
    ASSERT_NE (face, nullptr);
    EXPECT_EQ (face->getName(), juce::String (c.expectedName));
    EXPECT_EQ (face->getStyle(), juce::String (c.expectedStyle));
}

// Codes: Mono 0, Rounded 1; Bold 0, Medium 1, Regular 2, SemiBold 3. Names and styles are those in
// the font files (the Medium rounded face names itself a family of its own).
INSTANTIATE_TEST_SUITE_P (Theme,
                          TypefacePicker,
                          ::testing::Values (PickerCase { "monoBold", 0, 0, "JetBrains Mono", "Bold" },
                                             PickerCase { "monoMedium", 0, 1, "JetBrains Mono", "Medium" },
                                             PickerCase { "monoRegular", 0, 2, "JetBrains Mono", "Regular" },
                                             PickerCase { "monoSemiBoldIsMedium", 0, 3, "JetBrains Mono", "Medium" },
                                             PickerCase { "monoUnknownWeightIsSans", 0, 4, "Lato", "Regular" },
                                             PickerCase { "roundedBold", 1, 0, "Quicksand", "Bold" },
                                             PickerCase { "roundedMedium", 1, 1, "Quicksand Medium", "Regular" },
                                             PickerCase { "roundedRegular", 1, 2, "Quicksand", "Regular" },
                                             PickerCase { "roundedSemiBoldIsBold", 1, 3, "Quicksand", "Bold" },
                                             PickerCase { "roundedUnknownWeightIsSans", 1, 200, "Lato", "Regular" },
                                             PickerCase { "familyTwoIsSans", 2, 0, "Lato", "Regular" },
                                             PickerCase { "unknownFamilyIsSans", 255, 3, "Lato", "Regular" }),
                          [] (const auto& testInfo)
                          { return std::string (testInfo.param.name); });

// Fallbacks must resolve to the same pointer, not merely to equal faces. Mono SemiBold gives the
// Mono Medium object. Family 2 with Bold and family 9 with weight 7 both land on the sans regular
// face, as in the picker rows.
TEST (Typefaces, FallbacksShareOneObject)
{
    EXPECT_EQ (getTypeface (FontFamily::Mono, FontWeight::SemiBold), getTypeface (FontFamily::Mono, FontWeight::Medium));
    EXPECT_EQ (getTypeface (family (2), FontWeight::Bold), getTypeface (family (9), weight (7)));
    EXPECT_NE (getTypeface (FontFamily::Mono, FontWeight::Regular), getTypeface (FontFamily::Rounded, FontWeight::Regular));
}

TEST (Typefaces, RepeatedRequestsReturnTheSameObject)
{
    const auto first = getTypeface (FontFamily::Rounded, FontWeight::Medium);
    // The baseline includes any holders outside this test, so only the change of one after a
    // second request is checked.
    const auto referencesWithOneHolder = first->getReferenceCount();

    const auto second = getTypeface (FontFamily::Rounded, FontWeight::Medium);

    EXPECT_EQ (first.get(), second.get());
    EXPECT_EQ (first->getReferenceCount(), referencesWithOneHolder + 1) << "a second holder, not a second typeface";
}

// One type-scale entry: the spec passed to makeFont, the expected height and line height, and the
// family and weight whose typeface the font must use.
struct ScaleCase
{
    const char* name;
    FontSpec spec;
    float height;
    float lineHeight;
    FontFamily family;
    FontWeight weight;
};

class TypeScale : public ::testing::TestWithParam<ScaleCase>
{
};

// The font's kerning factor and the built record's tracking must both equal the spec's tracking
// exactly. The typeface must be the very object getTypeface returns for the expected family and
// weight.
TEST_P (TypeScale, BuildsFontsFromTheEmbeddedFaces)
{
    const auto& c = GetParam();
    const auto built = makeFont (c.spec);

    EXPECT_FLOAT_EQ (built.font.getHeight(), c.height);
    EXPECT_FLOAT_EQ (built.lineHeight, c.lineHeight);
    EXPECT_EQ (built.font.getExtraKerningFactor(), c.spec.tracking);
    EXPECT_EQ (built.tracking, c.spec.tracking);
    EXPECT_EQ (built.uppercase, c.spec.uppercase);
    EXPECT_EQ (built.font.getTypefacePtr(), getTypeface (c.family, c.weight));
}

// Menu, heading and label sizes are non-integer, which is why the suite uses EXPECT_FLOAT_EQ. The
// code entry is checked exactly in its own test below.
INSTANTIATE_TEST_SUITE_P (Theme,
                          TypeScale,
                          ::testing::Values (ScaleCase { "code", typeCode, 13.0f, 18.0f, FontFamily::Mono, FontWeight::Regular },
                                             ScaleCase { "menu", typeMenu, 16.05f, 23.54f, FontFamily::Rounded, FontWeight::Regular },
                                             ScaleCase { "heading", typeHeading, 17.12f, 25.68f, FontFamily::Rounded, FontWeight::SemiBold },
                                             ScaleCase { "label", typeLabel, 13.91f, 19.26f, FontFamily::Rounded, FontWeight::Medium }),
                          [] (const auto& testInfo)
                          { return std::string (testInfo.param.name); });

TEST (Typefaces, CodeFontKeepsItsExactSize)
{
    EXPECT_EQ (makeFont (typeCode).font.getHeight(), 13.0f);
    EXPECT_EQ (makeFont (typeCode).lineHeight, 18.0f);
}

TEST (Typefaces, MediumFontsForTheSettingsStrip)
{
    const auto sans = makeSansMediumFont (14.0f);
    EXPECT_EQ (sans.getHeight(), 14.0f);
    EXPECT_EQ (sans.getExtraKerningFactor(), 0.0f);
    EXPECT_EQ (sans.getTypefacePtr()->getName(), "Lato");
    EXPECT_EQ (sans.getTypefacePtr()->getStyle(), "Medium");

    const auto mono = makeMonoMediumFont (14.0f);
    EXPECT_EQ (mono.getHeight(), 14.0f);
    EXPECT_EQ (mono.getTypefacePtr(), getTypeface (FontFamily::Mono, FontWeight::Medium));
}

// Draws white text on a cleared 240 by 40 ARGB image, starting at x 4 with the baseline at y 30.
// The comparisons below rely on equal fonts drawing equal pixels.
juce::Image renderText (const juce::Font& font, const juce::String& text)
{
    juce::Image image (juce::Image::ARGB, 240, 40, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    g.setFont (font);
    g.drawSingleLineText (text, 4, 30);
    return image;
}

// Walks a's size only. Both images always come from renderText and are 240 by 40, so the sizes
// match.
bool sameImages (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

// Counts pixels with alpha above 128, more than half covered, so faint antialiased edges are not
// counted.
int inkedPixels (const juce::Image& image)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += image.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;
    return count;
}

TEST_P (TypeScale, DrawsTheGlyphsOfItsEmbeddedFace)
{
    const auto& c = GetParam();
    const auto font = makeFont (c.spec).font;
    const juce::String text ("Veltrane 0.25 dB");

    // The reference fonts get the same height and tracking as the built font. The embedded one
    // differs from it only in how it was constructed, and the system one only in its face.
    auto embedded = juce::Font (getTypeface (c.family, c.weight)).withHeight (c.height);
    embedded.setExtraKerningFactor (c.spec.tracking);
    auto system = juce::Font (c.height);
    system.setExtraKerningFactor (c.spec.tracking);

    const auto drawn = renderText (font, text);
    // More than 100 inked pixels guards against both renders being blank, which would make the two
    // image comparisons meaningless.
    EXPECT_GT (inkedPixels (drawn), 100);
    EXPECT_TRUE (sameImages (drawn, renderText (embedded, text)));
    // This check fails if makeFont fell back to the default typeface, which would render the same
    // pixels as the system font.
    EXPECT_FALSE (sameImages (drawn, renderText (system, text))) << "drawn with the system font";
}

// In the monospaced code font, six i's and six M's must have the same width. The sans face is a
// control: there, six i's must be under 60 percent of the width of six M's, which shows the two
// strings really differ in a proportional face.
TEST (Typefaces, MonospacedFaceKeepsOneAdvance)
{
    const auto mono = makeFont (typeCode).font;
    const auto sans = juce::Font (getTypeface (family (2), FontWeight::Regular)).withHeight (13.0f);

    EXPECT_FLOAT_EQ (mono.getStringWidthFloat ("iiiiii"), mono.getStringWidthFloat ("MMMMMM"));
    EXPECT_LT (sans.getStringWidthFloat ("iiiiii"), sans.getStringWidthFloat ("MMMMMM") * 0.6f);
}

} // namespace
