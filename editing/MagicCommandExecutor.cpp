#include "editing/MagicCommandExecutor.h"

#include "editing/TransferFunctionController.h"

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

    void subtract (dsp_core::LayeredTransferFunction& model, double offset)
    {
        // An offset of 0 (or -0) would only turn -0 samples into +0.
        if (offset == 0.0)
            return;
        for (int i = 0; i < model.getTableSize(); ++i)
            model.setBaseLayerValue (i, model.getBaseLayerValue (i) - offset);
    }
} // namespace

MagicCommandExecutor::MagicCommandExecutor (Controllers::TransferFunctionController& controllerToUse)
    : controller (controllerToUse)
{
}

void MagicCommandExecutor::executeCommand (int commandId)
{
    switch (commandId)
    {
        case invert:
            executeInvert();
            break;
        case removeDCInstantaneous:
            executeRemoveDCInstantaneous();
            break;
        case removeDCSteadyState:
            executeRemoveDCSteadyState();
            break;
        case normalize:
            executeNormalize();
            break;
        default:
            break;
    }
}

void MagicCommandExecutor::executeInvert()
{
    controller.executeWithUndo ("Invert", [&model = controller.getModel()]
                                {
                                    for (int i = 0; i < model.getTableSize(); ++i)
                                        model.setBaseLayerValue (i, -model.getBaseLayerValue (i)); });
}

void MagicCommandExecutor::executeRemoveDCInstantaneous()
{
    controller.executeWithUndo ("Remove DC (Instantaneous)", [&model = controller.getModel()]
                                { subtract (model, model.getBaseLayerValue (model.getTableSize() / 2)); });
}

void MagicCommandExecutor::executeRemoveDCSteadyState()
{
    controller.executeWithUndo ("Remove DC (Steady State)", [&model = controller.getModel()]
                                {
                                    const int n = model.getTableSize();
                                    if (n <= 0)
                                        return;
                                    double sum = 0.0;
                                    for (const double s : model.getBaseLayerSamples())
                                        sum += s;
                                    subtract (model, sum / n); });
}

void MagicCommandExecutor::executeNormalize()
{
    controller.executeWithUndo ("Normalize", [&model = controller.getModel()]
                                {
                                    double peak = 0.0;
                                    for (const double s : model.getBaseLayerSamples())
                                        peak = std::max (peak, std::abs (s));

                                    if (peak < 1e-10 || std::abs (peak - 1.0) <= peakTolerance)
                                        return;

                                    const double gain = 1.0 / peak;
                                    for (int i = 0; i < model.getTableSize(); ++i)
                                        model.setBaseLayerValue (i, model.getBaseLayerValue (i) * gain); });
}

} // namespace transfer_function_editor::Services
