/*
 * Tests the noise brushes (spray, smudge and texture) through NoiseBrushStrategy at every size
 * preset. A fixture builds BrushSettings for the case's type and size and reaches the strategy by
 * downcast. pattern() asks the strategy for its noise over the whole table, and stepOnZeroTable()
 * runs one paint step over an all-zero table, so the samples it returns are exactly what the brush
 * adds. Each test calls beginStroke before drawing, so it can compare patterns within one stroke
 * and between strokes. A second suite checks that the spray pattern's zero crossings are unevenly
 * spaced.
 */
#include "editing/NoiseBrushStrategy.h"
#include "editing/BrushSettings.h"
#include "editing/BrushWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using transfer_function_editor::BrushSample;
using transfer_function_editor::BrushSettings;
using transfer_function_editor::BrushSize;
using transfer_function_editor::BrushType;
using transfer_function_editor::Services::BrushWindow;
using transfer_function_editor::Services::NoiseBrushStrategy;

namespace
{
// A table of 16384 samples; centre is 8192, the first index of the upper half.
constexpr int N = 16384;
constexpr int centre = N / 2;

// One brush type at one size preset, with the factor the first paint step is expected to multiply
// the rate by: 0.25 for spray and 1.0 for the others.
struct NoiseCase
{
    std::string name;
    BrushType type;
    BrushSize size;
    double amplitudeScale;
};

// Lets gtest print a failing case by its name rather than as raw bytes.
void PrintTo (const NoiseCase& c, std::ostream* os) { *os << c.name; }

class NoiseBrush : public ::testing::TestWithParam<NoiseCase>
{
protected:
    // The type is set before the size is applied, so the size preset is applied to the chosen
    // type.
    NoiseBrush()
    {
        settings.setType (GetParam().type);
        settings.applySize (GetParam().size);
    }

    // A reference dynamic_cast throws std::bad_cast when the strategy is not a NoiseBrushStrategy,
    // which fails the test instead of reading a wrong object.
    NoiseBrushStrategy& brush() { return dynamic_cast<NoiseBrushStrategy&> (settings.getStrategy()); }

    // Noise over every index from 0 to N - 1 with the current parameters.
    std::vector<double> pattern() { return brush().generateNoise (0, N - 1, settings.getParameters(), N); }

    /** One paint step on an all-zero table: what the brush adds around the index. */
    std::vector<BrushSample> stepOnZeroTable (int index)
    {
        // Each call counts as one paint step of the current stroke, so successive calls see the
        // stroke advance.
        brush().advanceStroke();
        // The reader returns 0 for every index and no optional argument is passed, so each
        // returned value is the brush's contribution alone.
        return brush().apply (
            index, 0.0, [] (int)
            { return 0.0; },
            settings.getParameters(),
            N,
            std::nullopt);
    }

    BrushSettings settings;
};

TEST_P (NoiseBrush, PatternIsZeroAtTheCentre)
{
    // Each beginStroke may draw a new pattern; across five strokes the centre sample must stay
    // exactly 0.0, not merely small.
    for (int stroke = 0; stroke < 5; ++stroke)
    {
        brush().beginStroke();
        EXPECT_EQ (pattern()[centre], 0.0) << "stroke " << stroke;
    }
}

TEST_P (NoiseBrush, AmplitudeOfTheParameterBlockIsAppliedOnce)
{
    brush().beginStroke();
    const auto samples = stepOnZeroTable (3000);
    const auto base = pattern();
    ASSERT_FALSE (samples.empty());

    // The first step paints with rate x amplitude scale over the pattern, which carries the block's amplitude.
    const auto& params = settings.getParameters();
    // For a spray with rate 0.4 this is 0.4 x 0.25 = 0.1; for smudge and texture it is the rate
    // itself.
    const double strokeAmplitude = params.rate * GetParam().amplitudeScale;
    for (const auto& s : samples)
    {
        // The Gaussian weight falls off with distance from index 3000, so each sample is weight x
        // stroke amplitude x pattern value, with no second factor of the block amplitude.
        const double weight = BrushWindow::gaussianWeight (std::abs (s.index - 3000), params.radius, params.sigma);
        ASSERT_DOUBLE_EQ (s.value, weight * strokeAmplitude * base[static_cast<size_t> (s.index)]) << s.index;
    }

    // Doubling the amplitude in a copy must double every pattern value exactly, which shows the
    // amplitude enters generateNoise as one linear factor; every 97th index is sampled.
    auto doubled = params;
    doubled.amplitude *= 2.0;
    const auto louder = brush().generateNoise (0, N - 1, doubled, N);
    for (int k = 0; k < N; k += 97)
        ASSERT_DOUBLE_EQ (louder[static_cast<size_t> (k)], 2.0 * base[static_cast<size_t> (k)]) << k;
}

TEST_P (NoiseBrush, PatternVariesAcrossTheTable)
{
    brush().beginStroke();
    const auto values = pattern();
    // The extremes of the pattern over the whole table.
    const auto [low, high] = std::ranges::minmax (values);
    const double amplitude = settings.getParameters().amplitude;

    // The pattern must swing both below and above zero by more than 1% of the amplitude, and its
    // peak magnitude must not exceed the amplitude.
    EXPECT_LT (low, -0.01 * amplitude);
    EXPECT_GT (high, 0.01 * amplitude);
    EXPECT_LE (std::max (-low, high), amplitude);
}

TEST_P (NoiseBrush, RepeatsWithinAStrokeAndDiffersBetweenStrokes)
{
    brush().beginStroke();
    // Two steps at the same index in one stroke, then one step after a new beginStroke, all on a
    // zero table.
    const auto first = stepOnZeroTable (5000);
    const auto second = stepOnZeroTable (5000);
    brush().beginStroke();
    const auto nextStroke = stepOnZeroTable (5000);
    ASSERT_EQ (first.size(), second.size());
    ASSERT_EQ (first.size(), nextStroke.size());

    // Within a stroke only the amplitude grows: every sample scales by the same factor.
    const auto reference = std::ranges::max_element (first, {}, [] (const BrushSample& s)
                                                     { return std::abs (s.value); });
    // The sample with the largest magnitude serves as the reference, so the growth ratio never
    // divides by a value near zero.
    const size_t r = static_cast<size_t> (reference - first.begin());
    const double growth = second[r].value / first[r].value;
    EXPECT_GT (growth, 1.0);
    double shapeChange = 0.0;
    for (size_t i = 0; i < first.size(); ++i)
    {
        // A tolerance of 1e-12 allows only rounding: the second step must be the first step
        // rescaled, not a new shape.
        EXPECT_NEAR (second[i].value, growth * first[i].value, 1e-12) << first[i].index;
        // Dividing each stroke by its own reference sample cancels the amplitude, so only a change
        // in shape remains.
        shapeChange = std::max (shapeChange, std::abs (nextStroke[i].value / nextStroke[r].value - first[i].value / first[r].value));
    }
    EXPECT_GT (shapeChange, 0.1) << "a new stroke draws a new pattern";
}

// Nine cases, three sizes for each noise brush; the name lambda turns each case's name into the
// test name.
INSTANTIATE_TEST_SUITE_P (
    EveryNoiseBrush,
    NoiseBrush,
    ::testing::Values (
        NoiseCase { "spraySmall", BrushType::Spray, BrushSize::Small, 0.25 },
        NoiseCase { "sprayMedium", BrushType::Spray, BrushSize::Medium, 0.25 },
        NoiseCase { "sprayLarge", BrushType::Spray, BrushSize::Large, 0.25 },
        NoiseCase { "smudgeSmall", BrushType::Smudge, BrushSize::Small, 1.0 },
        NoiseCase { "smudgeMedium", BrushType::Smudge, BrushSize::Medium, 1.0 },
        NoiseCase { "smudgeLarge", BrushType::Smudge, BrushSize::Large, 1.0 },
        NoiseCase { "textureSmall", BrushType::Texture, BrushSize::Small, 1.0 },
        NoiseCase { "textureMedium", BrushType::Texture, BrushSize::Medium, 1.0 },
        NoiseCase { "textureLarge", BrushType::Texture, BrushSize::Large, 1.0 }),
    [] (const auto& testInfo)
    { return testInfo.param.name; });

//==============================================================================
class SprayFrequency : public ::testing::TestWithParam<BrushSize>
{
};

// Samples the spray pattern over the whole table for each size and measures the gaps between sign
// changes.
TEST_P (SprayFrequency, WandersAlongTheTable)
{
    BrushSettings settings;
    settings.setType (BrushType::Spray);
    settings.applySize (GetParam());
    auto& spray = dynamic_cast<NoiseBrushStrategy&> (settings.getStrategy());
    spray.beginStroke();
    const auto values = spray.generateNoise (0, N - 1, settings.getParameters(), N);

    // Half-periods between sign changes: a steady frequency keeps them within a sample of each other.
    std::vector<int> crossings;
    // A crossing is counted wherever a sample and its left neighbour fall on different sides of
    // zero, with zero counted as non-negative.
    for (int k = 1; k < N; ++k)
        if ((values[static_cast<size_t> (k - 1)] < 0.0) != (values[static_cast<size_t> (k)] < 0.0))
            crossings.push_back (k);
    // At least four crossings give at least three gaps to compare.
    ASSERT_GE (crossings.size(), 4u);

    int shortest = N;
    int longest = 0;
    for (size_t i = 1; i < crossings.size(); ++i)
    {
        shortest = std::min (shortest, crossings[i] - crossings[i - 1]);
        longest = std::max (longest, crossings[i] - crossings[i - 1]);
    }
    // The longest gap must exceed 1.25 times the shortest, so a steady frequency fails: with a
    // shortest gap of 40 samples, the longest must be more than 50.
    EXPECT_GT (4 * longest, 5 * shortest);
}

INSTANTIATE_TEST_SUITE_P (EverySize, SprayFrequency, ::testing::Values (BrushSize::Small, BrushSize::Medium, BrushSize::Large));
} // namespace
