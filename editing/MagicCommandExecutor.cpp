/*
 * Maps menu command ids to transforms of the base layer. Each transform reads the current samples
 * and returns either a new table or nullopt when there is nothing to change. run performs this
 * inside the controller's executeWithUndo under the command's name. It writes the result only when
 * it is present and entirely finite, and otherwise returns a message explaining the refusal.
 */
#include "editing/MagicCommandExecutor.h"

#include "editing/TransferFunctionController.h"
#include "engine/NumericGuards.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace transfer_function_editor::Services
{

namespace
{
    // A table normalised once can peak a few units of rounding away from 1; scaling it again
    // would only shuffle the last bits of every sample.
    constexpr double peakTolerance = 4.0 * std::numeric_limits<double>::epsilon();

    /** A copy of the table with `f` applied to every sample. */
    template <typename Function>
    std::vector<double> mapped (std::span<const double> table, Function f)
    {
        // Works on a copy so the model is not written until run has checked the whole result.
        std::vector<double> result (table.begin(), table.end());
        for (auto& s : result)
            s = f (s);
        return result;
    }

    // Returns nullopt for a zero offset, so run writes nothing.
    std::optional<std::vector<double>> subtract (std::span<const double> table, double offset)
    {
        // An offset of 0 (or -0) would only turn -0 samples into +0.
        if (offset == 0.0)
            return std::nullopt;

        return mapped (table, [offset] (double s)
                       { return s - offset; });
    }
} // namespace

MagicCommandExecutor::MagicCommandExecutor (Controllers::TransferFunctionController& controllerToUse)
    : controller (controllerToUse)
{
}

juce::String MagicCommandExecutor::executeCommand (int commandId)
{
    // An unknown id runs nothing and returns the same empty string as a command that succeeded.
    switch (commandId)
    {
        case invert:
            return executeInvert();
        case removeDCInstantaneous:
            return executeRemoveDCInstantaneous();
        case removeDCSteadyState:
            return executeRemoveDCSteadyState();
        case normalize:
            return executeNormalize();
        default:
            return {};
    }
}

juce::String MagicCommandExecutor::run (const juce::String& name, const Transform& transform)
{
    // The lambda sets this by reference; it stays empty when the result was applied or there was
    // nothing to change.
    juce::String refusal;
    controller.executeWithUndo (name, [&]
                                {
                                    auto& model = controller.getModel();
                                    const auto result = transform (model.getBaseLayerSamples());
                                    // nullopt means the transform found nothing to change, so the
                                    // table is left untouched.
                                    if (! result.has_value())
                                        return;

                                    // An overflow would put infinities in the table and, one command later, NaN.
                                    if (dsp_core::containsNonFinite (result->data(), static_cast<int> (result->size())))
                                    {
                                        refusal = name + " was not applied: the curve's values are too large for it.";
                                        return;
                                    }

                                    // The result is a copy of the table, so its size equals the
                                    // base layer's and every index is valid.
                                    for (size_t i = 0; i < result->size(); ++i)
                                        model.setBaseLayerValue (static_cast<int> (i), (*result)[i]); });
    return refusal;
}

juce::String MagicCommandExecutor::executeInvert()
{
    // Negates every sample, for example 0.3 becomes -0.3.
    return run ("Invert", [] (std::span<const double> table)
                { return std::optional (mapped (table, [] (double s)
                                                { return -s; })); });
}

juce::String MagicCommandExecutor::executeRemoveDCInstantaneous()
{
    // Subtracts the middle sample's value, index 8192 of 16384, so that sample becomes 0; an empty
    // table returns nullopt.
    return run ("Remove DC (Instantaneous)", [] (std::span<const double> table)
                { return table.empty() ? std::nullopt : subtract (table, table[table.size() / 2]); });
}

juce::String MagicCommandExecutor::executeRemoveDCSteadyState()
{
    return run ("Remove DC (Steady State)", [] (std::span<const double> table) -> std::optional<std::vector<double>>
                {
                    if (table.empty())
                        return std::nullopt;
                    // Subtracts the mean: samples 1, 2 and 3 have mean 2 and become -1, 0 and 1.
                    double sum = 0.0;
                    for (const double s : table)
                        sum += s;
                    return subtract (table, sum / static_cast<double> (table.size())); });
}

juce::String MagicCommandExecutor::executeNormalize()
{
    return run ("Normalize", [] (std::span<const double> table) -> std::optional<std::vector<double>>
                {
                    // Starting at 0 means an empty table has peak 0 and is left unchanged by the
                    // check below.
                    double peak = 0.0;
                    for (const double s : table)
                        peak = std::max (peak, std::abs (s));

                    // A near-silent table would need an enormous gain, and a table already at peak
                    // 1 needs none, so both are left alone.
                    if (peak < 1e-10 || std::abs (peak - 1.0) <= peakTolerance)
                        return std::nullopt;

                    // For example, a peak of 0.5 gives a gain of 2, which scales that sample to 1.
                    const double gain = 1.0 / peak;
                    return mapped (table, [gain] (double s)
                                   { return s * gain; }); });
}

} // namespace transfer_function_editor::Services
