/*
 * Checks that BrushSettings loads the preset parameters and the strategy for each brush type and
 * size. Each parameterised case starts from a sentinel parameter block, applies the size and then
 * the type, and compares every field with the expected block, so a field the preset should not
 * touch must still hold its sentinel. The strategy is checked by its dynamic type and its two
 * behaviour flags. Two further tests cover the starting state and what a type or size value
 * outside the named ones does.
 */
#include "editing/BrushSettings.h"

#include "editing/RollerBrushStrategy.h"
#include "editing/SmudgeBrushStrategy.h"
#include "editing/SprayBrushStrategy.h"
#include "editing/StandardBrushStrategy.h"
#include "editing/TextureBrushStrategy.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

using namespace transfer_function_editor;

namespace
{
/** A parameter block with no field at a preset value, so untouched fields show. */
BrushParameters sentinels()
{
    // No value here equals a value set by any preset in the table below, so a preset that forgets
    // to set a field leaves a sentinel there and fails the comparison.
    return { 3, 7, 0.9, 0.9, 99.0, 0.9, 0.9, 0.9, 9, 0.9 };
}

struct PresetCase
{
    std::string name;
    BrushType type;
    BrushSize size;
    BrushParameters expected; // sentinels where the preset leaves a field alone
    // Held by reference; typeid results live for the whole program, so the reference stays valid
    // inside the case.
    const std::type_info& strategy;
    bool lineInterpolation;
    bool continuous;
};

// googletest prints a case through this, so failures and listings show the case name instead of
// the struct's raw bytes.
void PrintTo (const PresetCase& c, std::ostream* os) { *os << c.name; }

// Each expected block starts from the sentinels, so a preset helper names only the fields its
// preset sets.
BrushParameters with (std::function<void (BrushParameters&)> f)
{
    auto p = sentinels();
    f (p);
    return p;
}

// The spray, smudge and texture presets set the same five fields; octaves true also expects 4
// octaves and persistence 0.5, while false expects both left at their sentinels, as the smudge
// rows require.
BrushParameters noise (int radius, double frequency, double rate, double amplitude, double scale, bool octaves)
{
    return with ([=] (BrushParameters& p)
                 {
                     p.radius = radius;
                     p.frequency = frequency;
                     p.rate = rate;
                     p.amplitude = amplitude;
                     p.scale = scale;
                     if (octaves)
                     {
                         p.octaves = 4;
                         p.persistence = 0.5;
                     } });
}

BrushParameters standard (int radius)
{
    return with ([=] (BrushParameters& p)
                 { p.radius = radius; });
}

BrushParameters roller (int radius, double strength)
{
    return with ([=] (BrushParameters& p)
                 { p.radius = radius; p.strength = strength; });
}

class BrushPresets : public ::testing::TestWithParam<PresetCase>
{
};

TEST_P (BrushPresets, TypeAndSizeLoadTheirPresetAndStrategy)
{
    const auto& c = GetParam();
    BrushSettings settings;
    // The sentinels go in first so that a field the preset leaves alone is visible afterwards.
    settings.setParameters (sentinels());
    // The size is applied before the type, so setType must load the preset for the size already
    // chosen; for example, Large then Roller gives radius 400 and strength 1.0.
    settings.applySize (c.size);
    settings.setType (c.type);

    const auto& p = settings.getParameters();
    const auto& e = c.expected;
    EXPECT_EQ (p.falloff, e.falloff);
    EXPECT_EQ (p.radius, e.radius);
    EXPECT_EQ (p.sigma, e.sigma);
    EXPECT_EQ (p.strength, e.strength);
    EXPECT_EQ (p.frequency, e.frequency);
    EXPECT_EQ (p.rate, e.rate);
    EXPECT_EQ (p.amplitude, e.amplitude);
    EXPECT_EQ (p.scale, e.scale);
    EXPECT_EQ (p.octaves, e.octaves);
    EXPECT_EQ (p.persistence, e.persistence);

    auto& strategy = settings.getStrategy();
    // typeid on the reference gives the strategy's dynamic type, because the strategy class is
    // polymorphic.
    EXPECT_EQ (typeid (strategy), c.strategy);
    EXPECT_EQ (strategy.usesLineInterpolation(), c.lineInterpolation);
    EXPECT_EQ (strategy.isContinuous(), c.continuous);
    EXPECT_EQ (settings.getType(), c.type);
    EXPECT_EQ (settings.getSize(), c.size);
}

using Standard = Services::StandardBrushStrategy;
using Roller = Services::RollerBrushStrategy;
using Spray = Services::SprayBrushStrategy;
using Smudge = Services::SmudgeBrushStrategy;
using Texture = Services::TextureBrushStrategy;

// The lambda turns each case's name into the test name, for example
// EveryTypeAndSize/BrushPresets.TypeAndSizeLoadTheirPresetAndStrategy/rollerLarge.
INSTANTIATE_TEST_SUITE_P (
    EveryTypeAndSize,
    BrushPresets,
    ::testing::Values (
        PresetCase { "standardSmall", BrushType::Standard, BrushSize::Small, standard (24), typeid (Standard), true, false },
        PresetCase { "standardMedium", BrushType::Standard, BrushSize::Medium, standard (32), typeid (Standard), true, false },
        PresetCase { "standardLarge", BrushType::Standard, BrushSize::Large, standard (64), typeid (Standard), true, false },
        PresetCase { "rollerSmall", BrushType::Roller, BrushSize::Small, roller (100, 0.25), typeid (Roller), false, true },
        PresetCase { "rollerMedium", BrushType::Roller, BrushSize::Medium, roller (200, 0.5), typeid (Roller), false, true },
        PresetCase { "rollerLarge", BrushType::Roller, BrushSize::Large, roller (400, 1.0), typeid (Roller), false, true },
        PresetCase { "spraySmall", BrushType::Spray, BrushSize::Small, noise (100, 15, 0.015, 0.12, 0.5, true), typeid (Spray), false, false },
        PresetCase { "sprayMedium", BrushType::Spray, BrushSize::Medium, noise (200, 10, 0.03, 0.15, 0.7, true), typeid (Spray), false, false },
        PresetCase { "sprayLarge", BrushType::Spray, BrushSize::Large, noise (400, 5, 0.045, 0.18, 1.0, true), typeid (Spray), false, false },
        PresetCase { "smudgeSmall", BrushType::Smudge, BrushSize::Small, noise (100, 15, 0.03, 0.1, 0.5, false), typeid (Smudge), false, false },
        PresetCase { "smudgeMedium", BrushType::Smudge, BrushSize::Medium, noise (200, 10, 0.05, 0.13, 0.7, false), typeid (Smudge), false, false },
        PresetCase { "smudgeLarge", BrushType::Smudge, BrushSize::Large, noise (400, 5, 0.07, 0.15, 1.0, false), typeid (Smudge), false, false },
        PresetCase { "textureSmall", BrushType::Texture, BrushSize::Small, noise (100, 15, 0.03, 0.2, 0.5, true), typeid (Texture), false, false },
        PresetCase { "textureMedium", BrushType::Texture, BrushSize::Medium, noise (200, 10, 0.05, 0.26, 0.7, true), typeid (Texture), false, false },
        PresetCase { "textureLarge", BrushType::Texture, BrushSize::Large, noise (400, 5, 0.07, 0.3, 1.0, true), typeid (Texture), false, false }),
    [] (const auto& testInfo)
    { return testInfo.param.name; });

TEST (BrushSettings, StartsAsTheStandardBrushAtMediumWithTheDefaultParameters)
{
    BrushSettings settings;

    EXPECT_EQ (settings.getType(), BrushType::Standard);
    EXPECT_EQ (settings.getSize(), BrushSize::Medium);
    // Radius 80 is not a Standard size preset (24, 32 or 64), so a new object holds default
    // parameters even though its size reports Medium.
    EXPECT_EQ (settings.getParameters().radius, 80);
    EXPECT_EQ (typeid (settings.getStrategy()), typeid (Standard));
}

TEST (BrushSettings, ANewTypeKeepsTheSizeAndAnUnknownTypeOrSizeLoadsNothing)
{
    BrushSettings settings;
    settings.applySize (BrushSize::Large);
    settings.setType (BrushType::Roller);
    EXPECT_EQ (settings.getSize(), BrushSize::Large);
    EXPECT_EQ (settings.getParameters().radius, 400);

    auto* const roller = &settings.getStrategy();
    // A cast value that names no type keeps the same strategy object, compared by address, and
    // keeps the parameters unchanged.
    settings.setType (static_cast<BrushType> (7));
    EXPECT_EQ (&settings.getStrategy(), roller);
    EXPECT_EQ (settings.getParameters().radius, 400);

    settings.setType (BrushType::Standard);
    // Standard at Large has already loaded radius 64; an unnamed size is stored and reported back
    // but loads no preset, so the radius stays 64.
    settings.applySize (static_cast<BrushSize> (3));
    EXPECT_EQ (settings.getSize(), static_cast<BrushSize> (3));
    EXPECT_EQ (settings.getParameters().radius, 64);
}
} // namespace
