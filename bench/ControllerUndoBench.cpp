#include "editing/TransferFunctionController.h"
#include "engine/LayeredTransferFunction.h"

#include <benchmark/benchmark.h>

#include <juce_data_structures/juce_data_structures.h>

using transfer_function_editor::Controllers::TransferFunctionController;

namespace
{
constexpr int tableSize = 16384;

/** A live-sized model with an undo manager and the controller over them. */
struct Session
{
    dsp_core::LayeredTransferFunction model { tableSize, -1.0, 1.0 };
    juce::UndoManager undoManager;
    TransferFunctionController controller { model, &undoManager };

    /** A full-width standard-brush stroke, recorded as the drawing mode records it. */
    void paintStroke()
    {
        const auto before = controller.captureSnapshot();
        auto& handler = controller.getPaintHandler();
        handler.clearLastIndex();
        for (int step = 0; step <= 64; ++step)
            handler.paintAt (step / 64.0, step % 2 == 0 ? 0.8 : 0.2);
        controller.pushStateCommand (before, "Paint Stroke");
    }
};

/** Capturing the edit state: unchanged since the last capture, and after one sample changed. */
void CaptureSnapshot (benchmark::State& state)
{
    Session session;
    auto held = session.controller.captureSnapshot();
    const bool changed = state.range (0) != 0;
    double value = 0.0;
    for (auto _ : state)
    {
        if (changed)
            session.model.setBaseLayerValue (100, value += 1e-6);
        held = session.controller.captureSnapshot();
        benchmark::DoNotOptimize (held.baseLayerHash);
    }
}
BENCHMARK (CaptureSnapshot)->Arg (0)->Arg (1)->ArgName ("changed")->Unit (benchmark::kMicrosecond);

/** Restoring one of two snapshots that differ in their base table, in turn. */
void RestoreSnapshot (benchmark::State& state)
{
    Session session;
    const auto first = session.controller.captureSnapshot();
    session.paintStroke();
    const auto second = session.controller.captureSnapshot();
    bool toFirst = true;
    for (auto _ : state)
    {
        session.controller.restoreSnapshot (toFirst ? first : second);
        toFirst = ! toFirst;
    }
}
BENCHMARK (RestoreSnapshot)->Unit (benchmark::kMicrosecond);

/** One undo of a recorded paint stroke (the redo that sets up the next round is not timed). */
void UndoPaintStroke (benchmark::State& state)
{
    Session session;
    session.paintStroke();
    for (auto _ : state)
    {
        session.controller.undo();
        state.PauseTiming();
        session.controller.redo();
        state.ResumeTiming();
    }
}
BENCHMARK (UndoPaintStroke)->Unit (benchmark::kMicrosecond);
} // namespace
