#pragma once

#include "engine/LayeredTransferFunction.h"

#include <vector>

namespace transfer_function_editor::Handlers
{

/** The controller's two coefficient edits; every write raises the model's version. Message thread only. */
class HarmonicOperationHandler
{
public:
    explicit HarmonicOperationHandler (dsp_core::LayeredTransferFunction& model);

    /** Sets coefficient i to amounts[i] for the leading indices both hold (0 is the base weight); a non-finite amount is written as 0. */
    void applyHarmonics (const std::vector<double>& amounts);

    /** Sets the amounts of harmonics 2, 4, ..., 40 to 0. */
    void zeroEvenHarmonics();

private:
    dsp_core::LayeredTransferFunction& model;
};

} // namespace transfer_function_editor::Handlers
