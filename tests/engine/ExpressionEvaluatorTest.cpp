/*
 * Tests the expression evaluator. compile() parses a text for one variable, setVariable() sets
 * that variable's value, and evaluate() returns an optional result. The tests cover implicit
 * multiplication, named constants, non-finite results turning into zero, and the rejection of
 * unknown names, loops, definitions, deep nesting and huge texts. They also check that a failed
 * compile leaves nothing to evaluate.
 */
#include "engine/ExpressionEvaluator.h"

#include <gtest/gtest.h>

#include <cmath>

using dsp_core::ExpressionEvaluator;

namespace
{
// Compiles, then sets the variable, then evaluates, which is the order the evaluator needs. A
// rejected text gives nullopt before evaluate is ever called.
std::optional<double> evaluateAt (const char* text, double value, ExpressionEvaluator::Variable variable = ExpressionEvaluator::Variable::x)
{
    ExpressionEvaluator evaluator (variable);
    if (! evaluator.compile (text))
        return std::nullopt;
    evaluator.setVariable (value);
    return evaluator.evaluate();
}

TEST (ExpressionEvaluator, EvaluatesCurveExpressionsAtHalf)
{
    // x^3 - x at 0.5 is 0.125 - 0.5 = -0.375. "2x" and "2(x+1)" show that a number written before
    // a name or a bracket multiplies it.
    const struct
    {
        const char* text;
        double expected;
    } cases[] = {
        { "x", 0.5 },
        { "2x", 1.0 },
        { "tanh(2x)", std::tanh (1.0) },
        { "sin(pi*x)", 1.0 },
        { "x^3 - x", -0.375 },
        { "2(x+1)", 3.0 },
        { "if(x > 0, 1, -1)", 1.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto value = evaluateAt (c.text, 0.5);
        ASSERT_TRUE (value.has_value());
        EXPECT_NEAR (*value, c.expected, 1e-12);
    }
}

TEST (ExpressionEvaluator, FollowsTheVariableBetweenEvaluations)
{
    ExpressionEvaluator evaluator;
    ASSERT_TRUE (evaluator.compile ("x"));

    // One compiled program follows every setVariable call, so no recompile is needed between
    // values.
    for (const double x : { -1.0, -0.25, 0.0, 0.75, 1.0 })
    {
        evaluator.setVariable (x);
        EXPECT_EQ (evaluator.evaluate(), x);
    }
}

TEST (ExpressionEvaluator, KnowsTheLibraryConstants)
{
    // inf is checked only through comparisons, because a bare inf result is turned into zero, as
    // the next test shows.
    const struct
    {
        const char* text;
        double expected;
    } cases[] = {
        { "pi", 3.14159265358979323846 },
        { "epsilon", 1e-10 }, // this library's epsilon, not the machine epsilon
        { "inf > 1e308", 1.0 },
        { "-inf < -1e308", 1.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto value = evaluateAt (c.text, 0.0);
        ASSERT_TRUE (value.has_value());
        EXPECT_DOUBLE_EQ (*value, c.expected);
    }
}

TEST (ExpressionEvaluator, NonFiniteResultsBecomeZero)
{
    // At x = 0, 1/x is infinite, 0/x is NaN, and log or sqrt of -1 is out of range. Each still
    // compiles, and each evaluates to 0 instead of failing.
    for (const char* text : { "inf", "-inf", "1/x", "0/x", "log(x - 1)", "sqrt(x - 1)" })
    {
        SCOPED_TRACE (text);
        const auto value = evaluateAt (text, 0.0);
        ASSERT_TRUE (value.has_value());
        EXPECT_EQ (*value, 0.0);
    }
}

TEST (ExpressionEvaluator, RejectsUnknownNamesAndBadSyntax)
{
    // In the default x mode, n is an unknown name and "infinity" is not accepted as inf. An
    // unclosed bracket, a trailing operator and an empty text are rejected too.
    for (const char* text : { "y", "n", "exp(-n)", "infinity", "x +", "sin(x", "", "foo(x)" })
    {
        SCOPED_TRACE (text);
        ExpressionEvaluator evaluator;
        EXPECT_FALSE (evaluator.compile (text));
        EXPECT_FALSE (evaluator.evaluate().has_value());
    }
}

TEST (ExpressionEvaluator, RefusesLoopsDefinitionsDeepNestingAndHugeTexts)
{
    // 5000 nested brackets, and a text of about two million characters, must both be refused at
    // compile time.
    const juce::String deepNesting = juce::String::repeatedString ("(", 5000) + "x" + juce::String::repeatedString (")", 5000);
    const juce::String hugeText = juce::String::repeatedString ("x*", 1000000) + "x";

    const juce::String texts[] = {
        "while (true) { x += 1 }",
        "for (x := 0; x < 1e18; x += 1) { x }",
        "repeat x += 1 until (false)",
        "var v[1000000000] := {1}; v[0]",
        "var a := 1; a + x",
        "return [x]",
        deepNesting,
        hugeText,
    };

    for (const auto& text : texts)
    {
        SCOPED_TRACE (text.substring (0, 40));
        ExpressionEvaluator evaluator;
        EXPECT_FALSE (evaluator.compile (text));
        EXPECT_FALSE (evaluator.evaluate().has_value());
    }
}

TEST (ExpressionEvaluator, FailedRecompileDropsThePreviousExpression)
{
    ExpressionEvaluator evaluator;
    ASSERT_TRUE (evaluator.compile ("2x"));
    // The failed compile must clear the "2x" program, so evaluate cannot return a stale result.
    ASSERT_FALSE (evaluator.compile ("2y"));
    EXPECT_FALSE (evaluator.evaluate().has_value());
}

TEST (ExpressionEvaluator, HarmonicExpressionKnowsOnlyN)
{
    ExpressionEvaluator evaluator (ExpressionEvaluator::Variable::n);
    ASSERT_TRUE (evaluator.compile ("1/n"));

    for (int k = 1; k <= 40; ++k)
    {
        evaluator.setVariable (k);
        EXPECT_DOUBLE_EQ (evaluator.evaluate().value_or (-1.0), 1.0 / k);
    }

    // In n mode even the constants that x mode knows are unknown names.
    for (const char* text : { "x", "pi", "epsilon", "inf" })
        EXPECT_FALSE (evaluateAt (text, 1.0, ExpressionEvaluator::Variable::n).has_value()) << text;

    // 2n at n = 3 gives 6, so implicit multiplication works with n as well.
    EXPECT_EQ (evaluateAt ("2n", 3.0, ExpressionEvaluator::Variable::n), 6.0);
}
} // namespace
