// Cost of fitting spline anchors when the user enters the spline mode (message thread).

#include "engine/LayeredTransferFunction.h"
#include "engine/SplineFitter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <memory>

namespace
{
using dsp_core::LayeredTransferFunction;
using dsp_core::SplineFitter;

constexpr int tableSize = 16384;

std::unique_ptr<LayeredTransferFunction> makeBaseModel (const std::function<double (double)>& f)
{
    auto model = std::make_unique<LayeredTransferFunction> (tableSize, -1.0, 1.0);
    for (int i = 0; i < tableSize; ++i)
        model->setBaseLayerValue (i, f (model->indexToX (i)));
    model->setCoefficient (0, 1.0);
    model->setCoefficient (1, 0.0);
    return model;
}

void runFit (benchmark::State& state, const LayeredTransferFunction& model, const SplineFitter::FitConfig& config)
{
    int anchors = 0;
    for (auto _ : state)
    {
        const auto result = SplineFitter::fitCurve (model, config);
        anchors = result.anchorCount;
        benchmark::DoNotOptimize (result.maxError);
    }
    state.counters["anchors"] = anchors;
}

void BM_FitTanh2x (benchmark::State& state)
{
    const auto model = makeBaseModel ([] (double x)
                                      { return std::tanh (2.0 * x); });
    runFit (state, *model, {});
}

// About 95 extrema: the feature budget keeps the 87 most significant, the greedy fit adds the rest it needs.
void BM_FitManyExtrema (benchmark::State& state)
{
    const auto model = makeBaseModel ([] (double x)
                                      { return 0.9 * std::sin (150.0 * x) * (0.6 + 0.4 * x); });
    runFit (state, *model, {});
}

// No extrema seeding: every one of the 126 insertions comes from the greedy search.
void BM_FitGreedyOnly (benchmark::State& state)
{
    const auto model = makeBaseModel ([] (double x)
                                      { return 0.9 * std::sin (150.0 * x) * (0.6 + 0.4 * x); });
    SplineFitter::FitConfig config;
    config.featureDetection = false;
    runFit (state, *model, config);
}

// Harmonic mode with all 40 amounts set: every sample reads the harmonic layer.
void BM_FitAllHarmonics (benchmark::State& state)
{
    LayeredTransferFunction model (tableSize, -1.0, 1.0);
    model.setCoefficient (0, 0.5);
    for (int h = 1; h <= 40; ++h)
        model.setCoefficient (h, 1.0 / h);
    model.updateNormalization();
    runFit (state, model, {});
}
} // namespace

BENCHMARK (BM_FitTanh2x)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_FitManyExtrema)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_FitGreedyOnly)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_FitAllHarmonics)->Unit (benchmark::kMillisecond);
