#include "editing/OddSymmetry.h"

namespace transfer_function_editor
{

namespace
{
    void writeIfDifferent (dsp_core::LayeredTransferFunction& model, int index, double value)
    {
        // Numeric comparison: -0 and +0 count as the same value.
        if (model.getBaseLayerValue (index) != value)
            model.setBaseLayerValue (index, value);
    }
} // namespace

void makeBaseLayerOdd (dsp_core::LayeredTransferFunction& model)
{
    const int n = model.getTableSize();
    const int centre = n / 2;

    for (int j = 0; j < centre; ++j)
    {
        const int mirror = n - 1 - j;
        if (mirror != centre) // the centre is set to 0 below, whatever its partner holds
            writeIfDifferent (model, mirror, -model.getBaseLayerValue (j));
    }

    if (n > 0)
        writeIfDifferent (model, centre, 0.0);
}

} // namespace transfer_function_editor
