#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

namespace dsp_core
{

/**
    Compiles a user's curve expression in one variable and evaluates it in double precision.
    Loops, variable and vector definitions are refused when compiling, and anything the expression
    library throws comes back as a failed compile or evaluation. Message thread only.
*/
class ExpressionEvaluator
{
public:
    /** x: the base expression f(x), with the constants pi, epsilon and inf. n: the harmonic expression f(n), no constants. */
    enum class Variable
    {
        x,
        n
    };

    explicit ExpressionEvaluator (Variable variable = Variable::x);
    ~ExpressionEvaluator();

    ExpressionEvaluator (const ExpressionEvaluator&) = delete;
    ExpressionEvaluator& operator= (const ExpressionEvaluator&) = delete;

    /** Compiles text (UTF-8); false on a syntax or symbol error, a refused construct or a text over 16384 characters. */
    bool compile (const juce::String& text);

    /** The value of the variable for the next evaluation. */
    void setVariable (double value) noexcept;

    /** The compiled expression's value, 0 when it is not a finite number; nothing when there is no compiled expression or the evaluation failed. */
    std::optional<double> evaluate();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace dsp_core
