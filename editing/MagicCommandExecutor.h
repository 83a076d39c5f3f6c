#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace transfer_function_editor::Controllers
{
class TransferFunctionController;
}

namespace transfer_function_editor::Services
{

/**
    The one-shot commands of the magic-commands menu. Each rewrites the base table in one pass and
    is recorded as one undo step through the controller; a command that would change nothing records
    nothing, and one whose result would not be finite (a table too large for the sum or the scaling)
    writes and records nothing and says why. Message thread only.
*/
class MagicCommandExecutor
{
public:
    /** The menu's item ids. */
    enum CommandId
    {
        invert = 1,
        removeDCInstantaneous = 2,
        removeDCSteadyState = 3,
        normalize = 4
    };

    explicit MagicCommandExecutor (Controllers::TransferFunctionController& controller);

    /** Runs the command of a menu id; any other id does nothing. Returns why the command was refused, empty when it was not. */
    juce::String executeCommand (int commandId);

    /** Flips the sign of every sample ("Invert"). */
    juce::String executeInvert();

    /** Subtracts the centre sample N / 2 ("Remove DC (Instantaneous)"). */
    juce::String executeRemoveDCInstantaneous();

    /** Subtracts the mean ("Remove DC (Steady State)"). */
    juce::String executeRemoveDCSteadyState();

    /** Scales the peak to 1 ("Normalize"); a peak below 1e-10 or already 1 within rounding is left alone. */
    juce::String executeNormalize();

private:
    /** The new base table computed from the current one, or nothing when the command has nothing to do. */
    using Transform = std::function<std::optional<std::vector<double>> (std::span<const double> table)>;

    juce::String run (const juce::String& name, const Transform& transform);

    Controllers::TransferFunctionController& controller;
};

} // namespace transfer_function_editor::Services
