/*
 * Checks two colour rules of the theme: how an opacity becomes an 8-bit alpha byte, and which ARGB
 * word themeColour returns for each saturation and brightness pair. Both are value-parameterised
 * suites. Each row carries its own name, which the trailing lambda turns into the test-name
 * suffix, so a failure names the exact case. withOpacity is checked to set only the top byte of
 * the ARGB word and leave the RGB bits as they were.
 */
#include "ui/theme/ColourRules.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using ui_core::alphaForOpacity;
using ui_core::themeColour;
using ui_core::withOpacity;

// One row of the opacity table. name becomes the gtest suffix, so it must be unique within the
// suite and use only letters, digits or underscores. alpha is the expected byte, 0 to 255.
struct OpacityCase
{
    const char* name;
    float opacity;
    int alpha;
};

class OpacityRule : public ::testing::TestWithParam<OpacityCase>
{
};

// Checks the same opacity twice: once as the bare byte from alphaForOpacity, then as the top byte
// of a colour built by withOpacity.
TEST_P (OpacityRule, GivesTheAlphaByteAndKeepsTheColour)
{
    const auto& c = GetParam();
    EXPECT_EQ (alphaForOpacity (c.opacity), c.alpha);

    const auto tinted = withOpacity (juce::Colour (0xff123456), c.opacity);
    // Expected word is the alpha shifted into bits 24 to 31, ORed with the untouched RGB. For the
    // quarter case that is 0x40 << 24 | 0x123456 = 0x40123456.
    EXPECT_EQ (tinted.getARGB(), (static_cast<juce::uint32> (c.alpha) << 24) | 0x123456u);
}

// Halves round to even: 0.1 x 255 = 25.5 -> 26, 0.3 -> 76.5 -> 76, 0.7 -> 178.5 -> 178.
INSTANTIATE_TEST_SUITE_P (Theme,
                          OpacityRule,
                          ::testing::Values (OpacityCase { "negative", -0.5f, 0x00 },
                                             OpacityCase { "zero", 0.0f, 0x00 },
                                             OpacityCase { "notANumber", std::numeric_limits<float>::quiet_NaN(), 0x00 },
                                             OpacityCase { "tenth", 0.1f, 0x1a },
                                             OpacityCase { "fifth", 0.2f, 0x33 },
                                             OpacityCase { "quarter", 0.25f, 0x40 },
                                             OpacityCase { "threeTenths", 0.3f, 0x4c },
                                             OpacityCase { "fourTenths", 0.4f, 0x66 },
                                             OpacityCase { "half", 0.5f, 0x80 },
                                             OpacityCase { "sixTenths", 0.6f, 0x99 },
                                             OpacityCase { "sevenTenths", 0.7f, 0xb2 },
                                             OpacityCase { "eightTenths", 0.8f, 0xcc },
                                             OpacityCase { "nineTenths", 0.9f, 0xe6 },
                                             OpacityCase { "one", 1.0f, 0xff },
                                             OpacityCase { "aboveOne", 1.5f, 0xff }),
                          [] (const auto& testInfo)
                          { return std::string (testInfo.param.name); });

// One ramp step: a saturation and brightness pair in, the full ARGB word out. Every expected word
// has alpha 0xff, so these rows also check that themeColour returns opaque colours.
struct RampCase
{
    const char* name;
    float saturation;
    float brightness;
    juce::uint32 argb;
};

class ThemeHue : public ::testing::TestWithParam<RampCase>
{
};

TEST_P (ThemeHue, ReproducesEveryRampStep)
{
    const auto& c = GetParam();
    // The streamed display string prints the actual colour, alpha included, when the words differ.
    // It calls themeColour a second time, so the message only matches the checked value if the
    // function returns the same colour for the same input.
    EXPECT_EQ (themeColour (c.saturation, c.brightness).getARGB(), c.argb)
        << themeColour (c.saturation, c.brightness).toDisplayString (true);
}

INSTANTIATE_TEST_SUITE_P (Theme,
                          ThemeHue,
                          ::testing::Values (RampCase { "neutral08", 0.02f, 0.08f, 0xff141414 },
                                             RampCase { "neutral14", 0.02f, 0.14f, 0xff242323 },
                                             RampCase { "neutral20", 0.03f, 0.20f, 0xff333231 },
                                             RampCase { "neutral26", 0.03f, 0.26f, 0xff424140 },
                                             RampCase { "neutral32", 0.04f, 0.32f, 0xff524f4e },
                                             RampCase { "neutral42", 0.04f, 0.42f, 0xff6b6767 },
                                             RampCase { "neutral54", 0.03f, 0.54f, 0xff8a8686 },
                                             RampCase { "neutral70", 0.02f, 0.70f, 0xffb2afaf },
                                             RampCase { "neutral86", 0.02f, 0.86f, 0xffdbd7d7 },
                                             RampCase { "accent88", 0.48f, 0.88f, 0xffe07f75 },
                                             RampCase { "accent90", 0.46f, 0.90f, 0xffe6877c },
                                             RampCase { "accent98", 0.37f, 0.98f, 0xfffaa79d },
                                             RampCase { "accent99", 0.47f, 0.99f, 0xfffc9286 },
                                             RampCase { "accent99Light", 0.35f, 0.99f, 0xfffcada4 },
                                             RampCase { "accent100", 0.47f, 1.00f, 0xffff9387 }),
                          [] (const auto& testInfo)
                          { return std::string (testInfo.param.name); });

} // namespace
