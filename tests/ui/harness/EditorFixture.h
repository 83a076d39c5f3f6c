#pragma once

#include "editing/TransferFunctionController.h"
#include "engine/LayeredTransferFunction.h"
#include "engine/TransferFunctionEngine.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>
#include <juce_data_structures/juce_data_structures.h>

namespace ui_test
{

/**
    The base of editor tests that edit a real curve: the live model inside its engine (nothing
    started, so no threads or timers run), the undo manager that records the edits and the edit
    controller over both, built as the processor builds it.
*/
class EditorFixture : public ::testing::Test
{
protected:
    dsp_core::LayeredTransferFunction& model() noexcept { return engine.getTransferFunction(); }

    /** Undo or redo through the controller, then lets it finish its restore (a posted step). */
    void undo()
    {
        ASSERT_TRUE (controller.undo());
        ASSERT_TRUE (test_support::runMessageLoopUntil ([this]
                                                        { return ! controller.isRestoring(); }));
    }

    void redo()
    {
        ASSERT_TRUE (controller.redo());
        ASSERT_TRUE (test_support::runMessageLoopUntil ([this]
                                                        { return ! controller.isRestoring(); }));
    }

    dsp_core::TransferFunctionEngine engine;
    juce::UndoManager undoManager;
    transfer_function_editor::Controllers::TransferFunctionController controller { model(), &undoManager };
};

} // namespace ui_test
