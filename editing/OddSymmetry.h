#pragma once

#include "engine/LayeredTransferFunction.h"

namespace transfer_function_editor
{

/**
    Makes the base table odd about its centre: for j below c = N / 2, sample N - 1 - j becomes
    -(sample j), then sample c becomes 0 (its partner c - 1 keeps its value). Only samples whose
    value changes are written, so a table that already follows the rule is left bit for bit as it was.
*/
void makeBaseLayerOdd (dsp_core::LayeredTransferFunction& model);

} // namespace transfer_function_editor
