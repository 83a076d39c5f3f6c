#include "editing/BrushSettings.h"
#include "editing/PaintOperationHandler.h"
#include "editing/SnapshotSampleStore.h"
#include "engine/LayeredTransferFunction.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace transfer_function_editor;

namespace
{
constexpr int tableSize = 16384;

/** A model with a brush and a paint handler over it, odd symmetry on as in a new session. */
struct Canvas
{
    explicit Canvas (BrushType type)
    {
        brush.setType (type);
        brush.applySize (BrushSize::Large);
    }

    void beginStroke()
    {
        handler.clearLastIndex();
        brush.getStrategy().beginStroke();
    }

    dsp_core::LayeredTransferFunction model { tableSize, -1.0, 1.0 };
    BrushSettings brush;
    Handlers::PaintOperationHandler handler { model, brush, { tableSize, -1.0, 1.0 }, []
                                              { return true; } };
};

/** The first dab of a stroke: builds the roller's moving average or the noise pattern for the whole table. */
void FirstDabOfStroke (benchmark::State& state)
{
    Canvas canvas (static_cast<BrushType> (state.range (0)));
    for (auto _ : state)
    {
        canvas.beginStroke();
        canvas.handler.paintAt (0.3, 0.7);
    }
}
BENCHMARK (FirstDabOfStroke)->DenseRange (0, 4)->ArgName ("type")->Unit (benchmark::kMicrosecond);

/** A later dab of the same stroke, with the stroke's cache in place. */
void LaterDabOfStroke (benchmark::State& state)
{
    Canvas canvas (static_cast<BrushType> (state.range (0)));
    canvas.beginStroke();
    canvas.handler.paintAt (0.3, 0.7);
    for (auto _ : state)
    {
        canvas.handler.clearLastIndex(); // the standard brush applies its kernel, not a segment
        canvas.handler.paintAt (0.3, 0.7);
    }
}
BENCHMARK (LaterDabOfStroke)->DenseRange (0, 4)->ArgName ("type")->Unit (benchmark::kMicrosecond);

/** A standard stroke across the whole width: a press at the left edge and drag steps to the right edge. */
void FullWidthStandardStroke (benchmark::State& state)
{
    Canvas canvas (BrushType::Standard);
    const auto steps = static_cast<int> (state.range (0));
    for (auto _ : state)
    {
        canvas.beginStroke();
        for (int step = 0; step <= steps; ++step)
            canvas.handler.paintAt (static_cast<double> (step) / steps, step % 2 == 0 ? 0.8 : 0.2);
    }
}
BENCHMARK (FullWidthStandardStroke)->Arg (1)->Arg (256)->ArgName ("dragSteps")->Unit (benchmark::kMicrosecond);

/** Interning the base table for a snapshot: unchanged since the last capture, and changed. */
void StoreBaseTable (benchmark::State& state)
{
    Canvas canvas (BrushType::Standard);
    SnapshotSampleStore store;
    auto held = store.store (canvas.model.getBaseLayerSamples());
    const bool changed = state.range (0) != 0;
    double value = 0.0;
    for (auto _ : state)
    {
        if (changed)
            canvas.model.setBaseLayerValue (100, value += 1e-6);
        held = store.store (canvas.model.getBaseLayerSamples());
        benchmark::DoNotOptimize (held.key);
    }
}
BENCHMARK (StoreBaseTable)->Arg (0)->Arg (1)->ArgName ("changed")->Unit (benchmark::kMicrosecond);
} // namespace
