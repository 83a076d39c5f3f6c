#pragma once

#include "editing/UnifiedExpressionResult.h"
#include "engine/LayeredTransferFunction.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace transfer_function_editor::Services
{

/**
    Applies a typed curve: a base expression f(x), a harmonic expression f(n), or both as
    "f(x) ; f(n)". Both halves are compiled and evaluated in full before the model is written, so a
    text that fails changes nothing. Owned by the controller; message thread only.
*/
class UnifiedExpressionApplier
{
public:
    struct ExpressionParts
    {
        juce::String base;
        juce::String harmonic;
        bool hasBase = false;
        bool hasHarmonic = false;
    };

    UnifiedExpressionApplier (dsp_core::LayeredTransferFunction& model, std::function<bool()> isOddSymmetryEnabled);

    /** Writes the base table and the harmonic amounts, folds them into the base table and, under odd symmetry, makes it odd. */
    UnifiedExpressionResult apply (const juce::String& text);

    /**
        One piece is the base expression when it holds an x (either case), else the harmonic one.
        With a ";" the first piece is the base and the second the harmonic expression; empty pieces
        and anything after the second are ignored.
    */
    static ExpressionParts splitExpression (const juce::String& text);

private:
    dsp_core::LayeredTransferFunction& model;
    std::function<bool()> isOddSymmetryEnabled;
};

} // namespace transfer_function_editor::Services
