#pragma once

namespace transfer_function_editor::Controllers
{
class TransferFunctionController;
}

namespace transfer_function_editor::Services
{

/**
    The one-shot commands of the magic-commands menu. Each rewrites the base table in one pass and
    is recorded as one undo step through the controller; a command that would change nothing records
    nothing. Message thread only.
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

    /** Runs the command of a menu id; any other id does nothing. */
    void executeCommand (int commandId);

    /** Flips the sign of every sample ("Invert"). */
    void executeInvert();

    /** Subtracts the centre sample N / 2 ("Remove DC (Instantaneous)"). */
    void executeRemoveDCInstantaneous();

    /** Subtracts the mean ("Remove DC (Steady State)"). */
    void executeRemoveDCSteadyState();

    /** Scales the peak to 1 ("Normalize"); a peak below 1e-10 or already 1 within rounding is left alone. */
    void executeNormalize();

private:
    Controllers::TransferFunctionController& controller;
};

} // namespace transfer_function_editor::Services
