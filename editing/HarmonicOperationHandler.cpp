/*
 * Writes harmonic coefficients into the model, either from a list of amounts or by zeroing the
 * even harmonics.
 */
#include "editing/HarmonicOperationHandler.h"

#include "engine/NumericGuards.h"

#include <algorithm>

namespace transfer_function_editor::Handlers
{

HarmonicOperationHandler::HarmonicOperationHandler (dsp_core::LayeredTransferFunction& modelToEdit)
    : model (modelToEdit)
{
}

void HarmonicOperationHandler::applyHarmonics (const std::vector<double>& amounts)
{
    // Three amounts write coefficients 0 to 2 and leave the rest alone; entries past
    // numCoefficients are ignored.
    const auto count = std::min (amounts.size(), static_cast<size_t> (dsp_core::LayeredTransferFunction::numCoefficients));
    for (size_t i = 0; i < count; ++i)
        model.setCoefficient (static_cast<int> (i), dsp_core::finiteOrZero (amounts[i]));
}

void HarmonicOperationHandler::zeroEvenHarmonics()
{
    // Starting at 2 skips coefficient 0, the base weight, and every odd harmonic.
    for (int h = 2; h < dsp_core::LayeredTransferFunction::numCoefficients; h += 2)
        model.setCoefficient (h, 0.0);
}

} // namespace transfer_function_editor::Handlers
