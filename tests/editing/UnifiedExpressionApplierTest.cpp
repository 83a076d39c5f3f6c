/*
 * Tests the unified expression feature through a controller rig. The text is split at semicolons
 * into a base piece in x and a harmonic piece in n, and bad input must be refused without changing
 * anything. A successful bake writes the base curve plus the sum of harmonics 1 to 40, each
 * weighted by the harmonic expression at that n. It then scales by the peak when normalisation is
 * on, writes non-finite samples as zero and makes the curve odd under odd symmetry. It also resets
 * the coefficients to neutral and records one undo step.
 */
#include "ControllerRig.h"

#include "editing/UnifiedExpressionApplier.h"
#include "engine/NumericGuards.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

using test_support::ControllerRig;
using transfer_function_editor::Services::UnifiedExpressionApplier;

namespace
{
constexpr int n = ControllerRig::n;
constexpr int centre = ControllerRig::centre;

/** Harmonic h of the trigonometric basis: sin(h asin x) for odd h, cos(h acos x) for even h. */
double harmonic (int h, double x)
{
    // For odd h this gives an odd function of x, and for even h the Chebyshev polynomial. For
    // example, h = 1 gives x and h = 2 gives 2x² - 1.
    return h % 2 == 1 ? std::sin (h * std::asin (x)) : std::cos (h * std::acos (x));
}

/** The curve f over the table, divided by its peak, as the bake leaves it with normalisation on. */
std::vector<double> normalised (const ControllerRig& rig, const std::function<double (double)>& f)
{
    // x comes from the model's own indexToX, so the expected curve uses the same grid as the bake.
    // The peak is the largest absolute value.
    std::vector<double> values (n);
    double peak = 0.0;
    for (int i = 0; i < n; ++i)
    {
        values[static_cast<size_t> (i)] = f (rig.model->indexToX (i));
        peak = std::max (peak, std::abs (values[static_cast<size_t> (i)]));
    }
    for (auto& v : values)
        v /= peak;
    return values;
}

void expectTable (const ControllerRig& rig, const std::vector<double>& expected, double tolerance)
{
    // ASSERT stops at the first wrong sample and reports its index, instead of flooding the output
    // with one failure per sample.
    for (int i = 0; i < n; ++i)
        ASSERT_NEAR (rig.at (i), expected[static_cast<size_t> (i)], tolerance) << "sample " << i;
}

double sumOfHarmonics (const std::function<double (int)>& amount, double x)
{
    double sum = 0.0;
    // Harmonics 1 to 40 match the 40 coefficients that expectNeutralCoefficients checks.
    for (int h = 1; h <= 40; ++h)
        sum += amount (h) * harmonic (h, x);
    return sum;
}

//==============================================================================
struct SplitCase
{
    std::string name;
    juce::String text;
    juce::String base;
    juce::String harmonic;
};

void PrintTo (const SplitCase& c, std::ostream* os) { *os << c.name; }

class ExpressionSplit : public ::testing::TestWithParam<SplitCase>
{
};

// The hasBase and hasHarmonic flags must agree with whether each trimmed piece is non-empty.
TEST_P (ExpressionSplit, FindsTheBaseAndHarmonicPieces)
{
    const auto& c = GetParam();
    const auto parts = UnifiedExpressionApplier::splitExpression (c.text);

    EXPECT_EQ (parts.base, c.base);
    EXPECT_EQ (parts.harmonic, c.harmonic);
    EXPECT_EQ (parts.hasBase, c.base.isNotEmpty());
    EXPECT_EQ (parts.hasHarmonic, c.harmonic.isNotEmpty());
}

// A lone piece is taken as the base if it holds an x of either case anywhere, even inside a name
// such as exp. Otherwise it is taken as the harmonic piece. With a separator, the first piece is
// the base and the second the harmonic, with no x test, and any further pieces are dropped.
INSTANTIATE_TEST_SUITE_P (
    Texts,
    ExpressionSplit,
    ::testing::Values (SplitCase { "BaseAlone", " tanh(2x) ", "tanh(2x)", "" },
                       SplitCase { "HarmonicAlone", "1/n", "", "1/n" },
                       SplitCase { "CapitalXMakesABase", "2X", "2X", "" },
                       SplitCase { "NameWithAnXMakesABase", "exp(-n)", "exp(-n)", "" },
                       SplitCase { "Both", "tanh(3x) ; 1/n", "tanh(3x)", "1/n" },
                       SplitCase { "TrailingSeparator", "a;", "a", "" },
                       SplitCase { "LeadingSeparator", " ; 1/n", "", "1/n" },
                       SplitCase { "EmptySecondPieceAndAThird", "x ; ; n", "x", "" },
                       SplitCase { "NoXTestWithASeparator", "1 ; x", "1", "x" },
                       SplitCase { "OnlySeparators", " ; ; ", "", "" },
                       SplitCase { "WhiteSpace", " \t ", "", "" }),
    [] (const auto& testInfo)
    { return testInfo.param.name; });

//==============================================================================
struct ErrorCase
{
    std::string name;
    juce::String text;
    juce::String message;
};

void PrintTo (const ErrorCase& c, std::ostream* os) { *os << c.name; }

class ExpressionErrors : public ::testing::TestWithParam<ErrorCase>
{
};

// A refusal must leave the model version, the captured snapshot, the undo history and the event
// log all unchanged.
TEST_P (ExpressionErrors, RefuseWithTheirMessageAndChangeNothing)
{
    const auto& c = GetParam();
    ControllerRig rig;
    rig.log.attach (rig.controller);
    const auto before = rig.controller.captureSnapshot();
    const auto version = rig.model->getVersion();

    const auto result = rig.controller.applyUnifiedExpression (c.text);

    EXPECT_FALSE (result.success);
    EXPECT_EQ (result.message, c.message);
    EXPECT_EQ (rig.model->getVersion(), version);
    EXPECT_TRUE (rig.controller.captureSnapshot() == before);
    EXPECT_EQ (rig.undoSteps(), 0);
    EXPECT_TRUE (rig.log.events.empty());
}

// This is a well-formed sum which, with the x appended in the last row, has 50001 x terms in
// 100001 characters; it must still be refused as a base expression.
const juce::String hugeText = juce::String::repeatedString ("x+", 50000);

// The message repeats the trimmed piece that failed. The text is split before anything is parsed,
// so an unclosed bracket stays in the base piece. The base is checked first, so when both halves
// are broken the base is reported. n is unknown to a base expression, and x and pi are unknown to
// a harmonic expression.
INSTANTIATE_TEST_SUITE_P (
    Texts,
    ExpressionErrors,
    ::testing::Values (
        ErrorCase { "Empty", "", "Expression cannot be empty" },
        ErrorCase { "WhiteSpace", "  \t ", "Expression cannot be empty" },
        ErrorCase { "Separator", ";", "Expression cannot be empty" },
        ErrorCase { "EmptyPieces", " ; ; ", "Expression cannot be empty" },
        ErrorCase { "NIsUnknownToABaseExpression", "exp(-n)", "Invalid base expression: exp(-n)" },
        ErrorCase { "PiIsUnknownToAHarmonicExpression", "pi/n", "Invalid harmonic expression: pi/n" },
        ErrorCase { "XIsUnknownToAHarmonicExpression", "tanh(x) ; x/n", "Invalid harmonic expression: x/n" },
        ErrorCase { "UnknownFunction", "foo(x)", "Invalid base expression: foo(x)" },
        ErrorCase { "BaseCheckedFirst", "tanh(2x ; 1/n +", "Invalid base expression: tanh(2x" },
        ErrorCase { "BrokenHarmonicHalf", "tanh(2x) ; 1/n +", "Invalid harmonic expression: 1/n +" },
        ErrorCase { "BaseLoop", "while (x < 2) { x -= 1 }", "Invalid base expression: while (x < 2) { x -= 1 }" },
        ErrorCase { "HarmonicLoop", "repeat n += 1 until (n < 0)", "Invalid harmonic expression: repeat n += 1 until (n < 0)" },
        ErrorCase { "HarmonicAllocation", "var v[1000000000] := {n}", "Invalid harmonic expression: var v[1000000000] := {n}" },
        ErrorCase { "HundredThousandCharacters", hugeText + "x", "Invalid base expression: " + hugeText + "x" }),
    [] (const auto& testInfo)
    { return testInfo.param.name; });

//==============================================================================
class ExpressionApplication : public ::testing::Test
{
protected:
    // Coefficient 3 is set to 0.5 so that the apply has non-neutral harmonics to replace. The
    // history is then cleared, so each test sees only its own undo steps.
    ExpressionApplication()
    {
        rig.controller.executeWithUndo ("", [this]
                                        { rig.model->setCoefficient (3, 0.5); }); // harmonics to replace
        oddSymmetry (false);
        rig.undoManager.clearUndoHistory();
    }

    /** Sets the controller's flag through a snapshot, as undo would. */
    void oddSymmetry (bool enabled)
    {
        // The flag is changed only through a captured and restored snapshot, so every other
        // captured field comes back as it was.
        auto s = rig.controller.captureSnapshot();
        s.oddSymmetryEnabled = enabled;
        rig.controller.restoreSnapshot (s);
    }

    void apply (const char* text)
    {
        const auto result = rig.controller.applyUnifiedExpression (text);
        ASSERT_TRUE (result.success) << result.message;
        EXPECT_TRUE (result.message.isEmpty());
    }

    void expectNeutralCoefficients()
    {
        // The neutral state is checked exactly: coefficient 0 is 1 and coefficients 1 to 40 are 0.
        EXPECT_EQ (rig.model->getCoefficient (0), 1.0);
        for (int k = 1; k <= 40; ++k)
            EXPECT_EQ (rig.model->getCoefficient (k), 0.0) << k;
    }

    ControllerRig rig;
};

TEST_F (ExpressionApplication, BaseExpressionBecomesTheNormalisedBaseTable)
{
    apply ("tanh(2x)");

    // The tight tolerance works because the bake and normalised () compute the same values on the
    // same grid.
    expectTable (rig, normalised (rig, [] (double x)
                                  { return std::tanh (2.0 * x); }),
                 1e-15);
    expectNeutralCoefficients();
    EXPECT_EQ (rig.undoManager.getUndoDescriptions(), juce::StringArray ({ "Apply Unified Expression" }));
}

TEST_F (ExpressionApplication, HarmonicExpressionReplacesTheBaseTableByTheSumOfHarmonics)
{
    apply ("1/n");

    // The looser tolerance allows for the 40-term sum being accumulated differently from how the
    // bake does it.
    expectTable (rig, normalised (rig, [] (double x)
                                  { return sumOfHarmonics ([] (int h)
                                                           { return 1.0 / h; },
                                                           x); }),
                 1e-9);
    expectNeutralCoefficients();
}

TEST_F (ExpressionApplication, BothHalvesAddTheHarmonicsToTheBase)
{
    apply ("tanh(3x) ; 1/n");

    expectTable (rig, normalised (rig, [] (double x)
                                  { return std::tanh (3.0 * x) + sumOfHarmonics ([] (int h)
                                                                                 { return 1.0 / h; },
                                                                                 x); }),
                 1e-9);
}

TEST_F (ExpressionApplication, EmptyHarmonicPieceLeavesTheBaseAlone)
{
    // The third piece is dropped and the second piece is empty, so only x is baked.
    apply ("x ; ; n");

    expectTable (rig, normalised (rig, [] (double x)
                                  { return x; }),
                 1e-15);
}

TEST_F (ExpressionApplication, WithoutNormalisationTheValuesAreWrittenUnscaled)
{
    rig.model->setNormalizationEnabled (false);
    apply ("3x");

    // With no scaling, 3x is written exactly, so exact equality is required.
    for (int i = 0; i < n; ++i)
        ASSERT_EQ (rig.at (i), 3.0 * rig.model->indexToX (i));
}

TEST_F (ExpressionApplication, BaseMayUseTheLibraryConstants)
{
    rig.model->setNormalizationEnabled (false);
    apply ("sin(pi*x) + epsilon");

    // sin(pi*x) must vanish to within 1e-15 at the last sample, which leaves only epsilon's
    // contribution of 1e-10.
    EXPECT_NEAR (rig.at (n - 1), 1e-10, 1e-15);
}

TEST_F (ExpressionApplication, ResultsThatAreNotFiniteAreWrittenAsZero)
{
    rig.model->setNormalizationEnabled (false);
    apply ("log(x)");

    for (int i = 0; i < n; ++i)
    {
        const double x = rig.model->indexToX (i);
        // log is NaN for negative x, and those samples must read 0.
        ASSERT_EQ (rig.at (i), x < 0.0 ? 0.0 : std::log (x)) << i;
    }

    // Harmonic 1 gets weight 1/0; the expected table gives it 0 and gives every other h the weight
    // 1/(h-1).
    apply ("1/(n-1)"); // harmonic 1 is infinite: written as 0
    expectTable (
        rig, [this]
        {
                     std::vector<double> expected (n);
                     for (int i = 0; i < n; ++i)
                         expected[static_cast<size_t> (i)] = sumOfHarmonics ([] (int h)
                                                                             { return h == 1 ? 0.0 : 1.0 / (h - 1); },
                                                                             rig.model->indexToX (i));
                     return expected; }(),
        1e-9);
}

TEST_F (ExpressionApplication, SumsAndScalingThatOverflowLeaveNoNonFiniteSample)
{
    // Every value here is finite as evaluated; base plus harmonics, or the peak's scaling, is not.
    for (const bool normalised : { false, true })
        for (const auto* text : { "1e308 + 0*x", "exp(709x)", "1e308x ; 1e308", "x ; 1e308" })
        {
            rig.model->setNormalizationEnabled (normalised);
            apply (text);
            const auto table = rig.table();
            // Each apply in both modes is checked over all n samples of the current table.
            EXPECT_FALSE (dsp_core::containsNonFinite (table.data(), n)) << text << (normalised ? ", normalised" : "");
        }
}

TEST_F (ExpressionApplication, UnderOddSymmetryTheCurveIsMadeOdd)
{
    oddSymmetry (true);
    // The +0.3 offset makes the input curve not odd, so matching pairs can only come from the bake
    // enforcing odd symmetry.
    apply ("tanh(2x) + 0.3");

    // The loop stops before j = centre - 1. When n is even, that sample's partner is the one at
    // centre, which is held at 0 while centre - 1 is not.
    for (int j = 0; j < centre - 1; ++j)
        ASSERT_EQ (rig.at (n - 1 - j), -rig.at (j)) << j;
    EXPECT_EQ (rig.at (centre), 0.0);
    EXPECT_NE (rig.at (centre - 1), 0.0);
}

TEST_F (ExpressionApplication, SuccessRefreshesTheHarmonicsOnceMore)
{
    rig.log.attach (rig.controller);
    apply ("tanh(2x)");

    // The second harmonics event follows the state notification, so listeners get the neutral
    // coefficients after the new table.
    EXPECT_EQ (rig.log.events, (std::vector<std::string> { "harmonics", "state", "harmonics" }));
}
} // namespace
