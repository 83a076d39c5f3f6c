#pragma once

#include <juce_core/juce_core.h>

namespace transfer_function_editor
{

/** The outcome of applying a typed expression: the message is empty on success and shown to the user otherwise. */
struct UnifiedExpressionResult
{
    bool success = false;
    juce::String message;
};

} // namespace transfer_function_editor
