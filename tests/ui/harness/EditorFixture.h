#pragma once

#include "engine/LayeredTransferFunction.h"
#include "engine/TransferFunctionEngine.h"

#include <gtest/gtest.h>
#include <juce_data_structures/juce_data_structures.h>

namespace ui_test
{

/**
    The base of editor tests that edit a real curve: the live model inside its engine (nothing
    started, so no threads or timers run) and the undo manager that records the edits.
*/
class EditorFixture : public ::testing::Test
{
protected:
    dsp_core::LayeredTransferFunction& model() noexcept { return engine.getTransferFunction(); }

    dsp_core::TransferFunctionEngine engine;
    juce::UndoManager undoManager;

    // The edit controller belongs here, built over model() and undoManager as the processor builds
    // it, once the editing layer provides it; widgets under test then reach the model through it.
};

} // namespace ui_test
