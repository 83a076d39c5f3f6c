#pragma once

#include "engine/LayeredTransferFunction.h"

#include <juce_data_structures/juce_data_structures.h>

#include <optional>

/**
    Reads the transfer-function tree of a host's saved state into a model as a whole project: a
    spline layer in the tree replaces the model's anchors even when it holds none, so nothing of the
    curve the model held before outlives the restore; a tree without one keeps them. Then the render
    mode of the restored editing mode. Returns the project's odd-symmetry switch: the stored one, or
    for a state written without it, whether the curve heard is already odd. Any thread, on a model
    that no other thread uses meanwhile.
*/
bool readRestoredTransferFunction (dsp_core::LayeredTransferFunction& model,
                                   const juce::ValueTree& tree,
                                   dsp_core::LayeredTransferFunction::RenderMode renderMode,
                                   std::optional<bool> storedOddSymmetry);
