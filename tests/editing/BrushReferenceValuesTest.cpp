// Output samples of every brush for fixed seeds and inputs. The expected values were computed once
// by a short script that wrote the brushes' formulas out anew (a Mersenne Twister, the MurmurHash3
// finaliser, the noise, smoothing and moving-average sums), without this code, and are pasted
// here: a changed constant in any brush formula changes some of them.

#include "editing/BrushSettings.h"
#include "editing/GradientNoise.h"
#include "editing/NoiseBrushStrategy.h"
#include "editing/RollerBrushStrategy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using transfer_function_editor::BrushParameters;
using transfer_function_editor::BrushSample;
using transfer_function_editor::BrushSettings;
using transfer_function_editor::BrushSize;
using transfer_function_editor::BrushType;
using transfer_function_editor::Services::GradientNoise;
using transfer_function_editor::Services::NoiseBrushStrategy;
using transfer_function_editor::Services::RollerBrushStrategy;

namespace
{
constexpr int N = 16384;
constexpr int centre = N / 2;

constexpr double tolerance = 1e-10;

// The spray's phase is a sum of thousands of steps; the reference sums them from the other end and
// parts from the brush by up to 1e-7 a thousand samples from the centre. A changed constant moves
// the samples by far more.
constexpr double sprayTolerance = 1e-6;

/** The value a brush step wrote at an index; a failure when it left the index out. */
double valueAt (const std::vector<BrushSample>& samples, int index)
{
    const auto found = std::find_if (samples.begin(), samples.end(), [index] (const BrushSample& s)
                                     { return s.index == index; });
    if (found != samples.end())
        return found->value;

    ADD_FAILURE() << "index " << index << " not painted";
    return 0.0;
}

//==============================================================================
struct GradientCase
{
    uint32_t seed, k;
    double expected;
};

TEST (GradientNoiseReference, LatticeGradientsAndOctaveSums)
{
    const GradientCase gradients[] {
        { 1u, 2u, 0.046408194826545346 },
        { 0xdeadbeefu, 12345u, 0.2321305696927316 },
        { 7u, 0xffffffffu, 0.9476490067196193 },
    };
    for (const auto& g : gradients)
        EXPECT_NEAR (GradientNoise::gradient (g.seed, g.k), g.expected, tolerance) << g.seed << ", " << g.k;

    struct NoiseCase
    {
        double x;
        int32_t seed;
        int octaves;
        double persistence, expected;
    };
    const NoiseCase sums[] {
        { 0.37, 5, 4, 0.5, 0.16446653127138292 },
        { 12.9, -3, 3, 0.7, 0.04904494117092544 },
        { -2.25, 100, 1, 0.5, 0.07485876265392458 },
    };
    for (const auto& s : sums)
        EXPECT_NEAR (GradientNoise::at (s.x, s.seed, s.octaves, s.persistence), s.expected, tolerance) << s.x;
}

//==============================================================================
// The first stroke of a noise brush whose engine starts from this seed draws stroke seed -1043018246, sign +1.
constexpr uint32_t engineSeed = 2024;
const std::array<int, 3> sampleIndices { centre - 700, centre + 3, centre + 1500 };

/** A noise brush of the type at size Medium, at the start of its first stroke from the fixed seed. */
struct NoiseRig
{
    explicit NoiseRig (BrushType type)
    {
        settings.setType (type);
        settings.applySize (BrushSize::Medium);
        brush().reseed (engineSeed);
        brush().beginStroke();
    }

    NoiseBrushStrategy& brush() { return dynamic_cast<NoiseBrushStrategy&> (settings.getStrategy()); }

    std::vector<double> pattern (const BrushParameters& params) { return brush().generateNoise (0, N - 1, params, N); }

    BrushSettings settings;
};

struct PatternCase
{
    const char* name;
    BrushType type;
    int radius; // the Medium preset's when 0
    std::array<double, 3> expected; // at sampleIndices
    friend std::ostream& operator<< (std::ostream& os, const PatternCase& c) { return os << c.name; }
};

class NoisePatternReference : public ::testing::TestWithParam<PatternCase>
{
};

TEST_P (NoisePatternReference, MatchesTheFormulas)
{
    const auto& c = GetParam();
    NoiseRig rig (c.type);
    auto params = rig.settings.getParameters();
    if (c.radius != 0)
        params.radius = c.radius;

    const auto values = rig.pattern (params);
    const double allowed = c.type == BrushType::Spray ? sprayTolerance : tolerance;
    for (size_t i = 0; i < sampleIndices.size(); ++i)
        EXPECT_NEAR (values[static_cast<size_t> (sampleIndices[i])], c.expected[i], allowed) << "index " << sampleIndices[i];
}

// Spray: a radius on each side of both band limits (up to 15, up to 30, above). Smudge and texture at
// their Medium presets.
INSTANTIATE_TEST_SUITE_P (
    Brushes,
    NoisePatternReference,
    ::testing::Values (
        PatternCase { "sprayRadius15", BrushType::Spray, 15, { 0.05900994117629452, 0.11634579719402123, -0.14965080958973642 } },
        PatternCase { "sprayRadius16", BrushType::Spray, 16, { 0.14934694054519293, 0.009399319952543629, -0.06904795626003662 } },
        PatternCase { "sprayRadius30", BrushType::Spray, 30, { 0.13581019307400666, 0.06457271383209684, 0.12545278988237438 } },
        PatternCase { "sprayRadius31", BrushType::Spray, 31, { 0.014830720870998584, 0.008441663720457477, 0.1432963966251055 } },
        PatternCase { "smudgeMedium", BrushType::Smudge, 0, { -0.003804449091054029, 0.0010032561177783868, 0.010440296104183299 } },
        PatternCase { "textureMedium", BrushType::Texture, 0, { -0.0029833465617997885, 0.0027745112677249684, -0.004992609552132043 } }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST (NoiseAmplitudeReference, FifthSprayStepPaintsAtTheCappedAmplitude)
{
    // Spray at Medium (rate 0.03, amplitude scale 0.25): 0.0075, 0.015, 0.0225, then the cap 0.025.
    NoiseRig rig (BrushType::Spray);
    const int at = centre + 1000;
    std::vector<BrushSample> samples;
    for (int step = 0; step < 5; ++step)
    {
        rig.brush().advanceStroke();
        samples = rig.brush().apply (
            at, 0.0, [] (int)
            { return 0.0; },
            rig.settings.getParameters(),
            N,
            std::nullopt);
    }

    const struct
    {
        int index;
        double expected;
    } expectations[] { { at, -0.0005878949406134229 }, { at + 40, 0.001449240326427068 }, { at - 70, -0.0021070638411612233 } };

    for (const auto& e : expectations)
        EXPECT_NEAR (valueAt (samples, e.index), e.expected, sprayTolerance) << "index " << e.index;
}

//==============================================================================
TEST (RollerReference, EndsContinueAlongTheLimitedEndSlope)
{
    // 32 samples of 0.8 sin(k / 2): both end slopes are steeper than the limit of 0.1 per sample.
    // Radius 10 averages 7 samples, so the first two and last two outputs reach past the ends.
    constexpr int size = 32;
    const auto table = [] (int k)
    { return 0.8 * std::sin (0.5 * k); };

    BrushParameters params;
    params.radius = 10;
    params.strength = 1.0;

    struct
    {
        int centreIndex;
        std::array<int, 3> indices;
        std::array<double, 3> expected;
    } const ends[] {
        { 0, { 1, 2, 3 }, { 0.37629303884883325, 0.6157715936458814, 0.6965523024853834 } },
        { size - 1, { 28, 29, 30 }, { 0.691742659095801, 0.6834974957158024, 0.5068664944289561 } },
    };

    for (const auto& end : ends)
    {
        RollerBrushStrategy roller;
        roller.beginStroke();
        roller.advanceStroke(); // intensity 0.65
        const auto samples = roller.apply (end.centreIndex, 0.0, table, params, size, std::nullopt);

        for (size_t i = 0; i < end.indices.size(); ++i)
            EXPECT_NEAR (valueAt (samples, end.indices[i]), end.expected[i], tolerance) << "index " << end.indices[i];
    }
}
} // namespace
