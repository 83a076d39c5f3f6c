/*
 * Benchmarks the transfer-function model's heavy operations: building a model while the shared
 * basis already exists, baking the composite, recomputing normalisation, a full table render pass,
 * and building a basis for a grid size not seen before. Each benchmark builds its own model at
 * 16384 samples over [-1, 1]. Only the work inside each timed loop is measured.
 */
#include "engine/CurveGrid.h"
#include "engine/LayeredTransferFunction.h"

#include <benchmark/benchmark.h>

#include <memory>

using dsp_core::LayeredTransferFunction;

namespace
{
constexpr int tableSize = 16384;

// Sets the base weight to 0.5 and harmonic h to 1/h for h = 1 to 40, so every harmonic contributes
// to the work being measured.
void setAllHarmonics (LayeredTransferFunction& model)
{
    model.setCoefficient (0, 0.5);
    for (int h = 1; h <= 40; ++h)
        model.setCoefficient (h, 1.0 / h);
}

void ModelConstruction (benchmark::State& state)
{
    LayeredTransferFunction warm (tableSize, -1.0, 1.0); // the shared basis exists from here on
    for (auto _ : state)
    {
        // The unique_ptr is destroyed at the end of each iteration, so destruction is timed along
        // with construction.
        auto model = std::make_unique<LayeredTransferFunction> (tableSize, -1.0, 1.0);
        benchmark::DoNotOptimize (model.get());
    }
}
BENCHMARK (ModelConstruction)->Unit (benchmark::kMicrosecond);

void CompositeBake (benchmark::State& state)
{
    LayeredTransferFunction model (tableSize, -1.0, 1.0);
    for (auto _ : state)
    {
        // Only bakeComposite is timed; the coefficient writes before it are paused out of the
        // measurement.
        state.PauseTiming();
        setAllHarmonics (model);
        state.ResumeTiming();
        model.bakeComposite();
    }
}
BENCHMARK (CompositeBake)->Unit (benchmark::kMicrosecond);

void UpdateNormalization (benchmark::State& state)
{
    LayeredTransferFunction model (tableSize, -1.0, 1.0);
    setAllHarmonics (model);
    for (auto _ : state)
        benchmark::DoNotOptimize (model.updateNormalization());
}
BENCHMARK (UpdateNormalization)->Unit (benchmark::kMicrosecond);

/** What one table render does: a normaliser pass plus the output curve at every table point. */
void RenderEquivalentPass (benchmark::State& state)
{
    LayeredTransferFunction model (tableSize, -1.0, 1.0);
    setAllHarmonics (model);
    std::vector<double> table (tableSize);

    for (auto _ : state)
    {
        // The scale from this pass is passed to every evaluation below, as one render would do.
        const double scale = model.updateNormalization();
        for (int j = 0; j < tableSize; ++j)
            table[static_cast<size_t> (j)] = model.evaluateForMode (dsp_core::curveGridX (j, tableSize), scale);
        benchmark::DoNotOptimize (table.data());
    }
}
BENCHMARK (RenderEquivalentPass)->Unit (benchmark::kMicrosecond);

void FirstBasisForANewGrid (benchmark::State& state)
{
    int size = 1000;
    for (auto _ : state)
    {
        // The pre-increment makes each request a new size (16384 + 1001, then + 1002, ...), so no
        // earlier request has used that grid; Iterations (5) fixes the count because each call is
        // slow.
        auto basis = dsp_core::HarmonicBasis::get (tableSize + ++size, -1.0, 1.0);
        benchmark::DoNotOptimize (basis.get());
    }
}
BENCHMARK (FirstBasisForANewGrid)->Unit (benchmark::kMillisecond)->Iterations (5);
} // namespace
