/*
 * Turns typed text into the model's curve by splitting it into a base piece and a harmonic piece
 * and compiling each against its own variable. The base piece is evaluated at every table x, and
 * the harmonic piece at harmonic numbers 1 up to numCoefficients - 1. Only after every value is
 * known are the base table and coefficients written and the composite baked, and odd symmetry is
 * applied last if the query reports it on.
 */
#include "editing/UnifiedExpressionApplier.h"

#include "editing/OddSymmetry.h"
#include "engine/ExpressionEvaluator.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace transfer_function_editor::Services
{

namespace
{
    using dsp_core::ExpressionEvaluator;
    using Coefficients = std::array<double, dsp_core::LayeredTransferFunction::numCoefficients>;

    UnifiedExpressionResult failure (const juce::String& message)
    {
        return { false, message };
    }

    /** The expression's value at each given point; nothing when an evaluation fails. */
    template <typename Points>
    std::optional<std::vector<double>> evaluateAll (ExpressionEvaluator& evaluator, const Points& points)
    {
        // The loop stops at the first failing point, and any values already gathered are
        // discarded.
        std::vector<double> values;
        values.reserve (points.size());
        for (const double point : points)
        {
            evaluator.setVariable (point);
            const auto value = evaluator.evaluate();
            if (! value.has_value())
                return std::nullopt;
            values.push_back (*value);
        }
        return values;
    }
} // namespace

UnifiedExpressionApplier::UnifiedExpressionApplier (dsp_core::LayeredTransferFunction& modelToWrite, std::function<bool()> oddSymmetryQuery)
    : model (modelToWrite)
    , isOddSymmetryEnabled (std::move (oddSymmetryQuery))
{
}

UnifiedExpressionApplier::ExpressionParts UnifiedExpressionApplier::splitExpression (const juce::String& text)
{
    ExpressionParts parts;
    // Whitespace-only text leaves both flags false, which apply reports as empty.
    if (text.trim().isEmpty())
        return parts;

    const int firstSeparator = text.indexOfChar (';');
    if (firstSeparator < 0)
    {
        const auto piece = text.trim();
        // Without a separator, "sin(x)" becomes the base piece and "1/n" the harmonic one.
        if (piece.containsAnyOf ("xX"))
        {
            parts.base = piece;
            parts.hasBase = true;
        }
        else
        {
            parts.harmonic = piece;
            parts.hasHarmonic = true;
        }
        return parts;
    }

    // "tanh(x) ; 1/n" gives base "tanh(x)" and harmonic "1/n"; " ; 1/n" leaves hasBase false.
    parts.base = text.substring (0, firstSeparator).trim();
    parts.hasBase = parts.base.isNotEmpty();

    // The search for a second separator starts after the first, and any text from the second
    // separator on is dropped.
    const int secondSeparator = text.indexOfChar (firstSeparator + 1, ';');
    parts.harmonic = text.substring (firstSeparator + 1, secondSeparator < 0 ? text.length() : secondSeparator).trim();
    parts.hasHarmonic = parts.harmonic.isNotEmpty();
    return parts;
}

UnifiedExpressionResult UnifiedExpressionApplier::apply (const juce::String& text)
{
    const auto parts = splitExpression (text);
    if (! parts.hasBase && ! parts.hasHarmonic)
        return failure ("Expression cannot be empty");

    const auto baseError = "Invalid base expression: " + parts.base;
    const auto harmonicError = "Invalid harmonic expression: " + parts.harmonic;

    // Each evaluator is bound to its own variable: x for the base and n for the harmonics.
    ExpressionEvaluator baseEvaluator (ExpressionEvaluator::Variable::x);
    if (parts.hasBase && ! baseEvaluator.compile (parts.base))
        return failure (baseError);

    ExpressionEvaluator harmonicEvaluator (ExpressionEvaluator::Variable::n);
    if (parts.hasHarmonic && ! harmonicEvaluator.compile (parts.harmonic))
        return failure (harmonicError);

    // Everything is evaluated before the first write, so an evaluation that fails changes nothing.
    const int n = model.getTableSize();
    std::vector<double> baseValues;
    if (parts.hasBase)
    {
        // The x values come from the model's own index mapping, so each value lines up with its
        // table slot.
        std::vector<double> xs (static_cast<size_t> (n));
        for (int i = 0; i < n; ++i)
            xs[static_cast<size_t> (i)] = model.indexToX (i);

        auto values = evaluateAll (baseEvaluator, xs);
        if (! values.has_value())
            return failure (baseError);
        baseValues = std::move (*values);
    }

    Coefficients coefficients {};
    coefficients[0] = 1.0;
    if (parts.hasHarmonic)
    {
        // If numCoefficients were 4, the amounts would be evaluated at n = 1, 2 and 3.
        std::array<double, dsp_core::LayeredTransferFunction::numCoefficients - 1> harmonicNumbers {};
        for (size_t k = 0; k < harmonicNumbers.size(); ++k)
            harmonicNumbers[k] = static_cast<double> (k + 1);

        const auto amounts = evaluateAll (harmonicEvaluator, harmonicNumbers);
        if (! amounts.has_value())
            return failure (harmonicError);

        // Coefficient 0 is 1 with a base piece and 0 without one; when there is no harmonic piece,
        // the amounts stay 0 and coefficient 0 stays 1.
        coefficients[0] = parts.hasBase ? 1.0 : 0.0;
        std::copy (amounts->begin(), amounts->end(), coefficients.begin() + 1);
    }

    if (parts.hasBase)
    {
        for (int i = 0; i < n; ++i)
            model.setBaseLayerValue (i, baseValues[static_cast<size_t> (i)]);
    }
    else
    {
        // A harmonic-only expression zeroes the base table inside a BatchScope; the base path
        // writes its values without one.
        const dsp_core::LayeredTransferFunction::BatchScope batch (model);
        for (int i = 0; i < n; ++i)
            model.setBaseLayerValue (i, 0.0);
    }

    for (size_t k = 0; k < coefficients.size(); ++k)
        model.setCoefficient (static_cast<int> (k), coefficients[k]);

    model.bakeComposite();

    // A null query counts as symmetry off.
    if (isOddSymmetryEnabled != nullptr && isOddSymmetryEnabled())
        makeBaseLayerOdd (model);

    return { true, {} };
}

} // namespace transfer_function_editor::Services
