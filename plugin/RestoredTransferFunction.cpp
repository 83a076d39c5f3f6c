#include "plugin/RestoredTransferFunction.h"

#include "editing/OddSymmetry.h"

bool readRestoredTransferFunction (dsp_core::LayeredTransferFunction& model,
                                   const juce::ValueTree& tree,
                                   dsp_core::LayeredTransferFunction::RenderMode renderMode,
                                   std::optional<bool> storedOddSymmetry)
{
    // Cleared without a version of its own: the read below raises it once for the whole restore.
    if (tree.hasType ("LayeredTransferFunction") && tree.getChildWithName ("SplineLayer").isValid())
        model.getSplineLayer().setAnchors ({});

    model.fromValueTree (tree);
    model.setRenderMode (renderMode);

    return storedOddSymmetry.has_value() ? *storedOddSymmetry : transfer_function_editor::isOddSymmetric (model);
}
