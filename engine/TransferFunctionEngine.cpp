/*
 * Owns the live model, the lookup-table bank, the renderer thread and the two timers inside a
 * private State. startRendering builds the renderer before the render timer that posts to it, and
 * the destructor disposes of both timers before stopping the renderer, then frees the model.
 * renderSynchronously is the direct path: it renders a private copy of the model into the bank and
 * the display curve on the calling thread, without the renderer or the timers.
 */
#include "engine/TransferFunctionEngine.h"

#include "engine/CurveGrid.h"
#include "engine/LUTRenderRequest.h"
#include "engine/LUTRenderTimer.h"
#include "engine/LUTRendererThread.h"
#include "engine/NumericGuards.h"
#include "engine/VisualizerUpdateTimer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace dsp_core
{

struct TransferFunctionEngine::State
{
    State()
    {
        // The initial curve is y = x at each grid point.
        for (int i = 0; i < displayCurveSize; ++i)
            displayCurve[static_cast<size_t> (i)] = curveGridX (i, displayCurveSize);
    }

    LayeredTransferFunction model { LUTBuffer::size, -1.0, 1.0 };
    LUTBank bank;
    // Null until startRendering, which is how both startRendering and the destructor tell whether
    // rendering was started.
    std::unique_ptr<LUTRendererThread> renderer;
    std::unique_ptr<LUTRenderTimer> renderTimer;
    std::unique_ptr<VisualizerUpdateTimer> displayTimer;
    std::array<double, displayCurveSize> displayCurve {};
    std::function<void()> onVisualizerUpdate;
};

TransferFunctionEngine::TransferFunctionEngine()
    : state (std::make_unique<State>())
{
}

TransferFunctionEngine::~TransferFunctionEngine()
{
    // Whatever thread this runs on, no tick of ours runs once the timers are disposed of.
    GuardedTimer::dispose (std::move (state->displayTimer));
    // The timers go first because the render timer holds a reference to the renderer and both
    // timers read the model.
    GuardedTimer::dispose (std::move (state->renderTimer));

    if (state->renderer != nullptr)
        state->renderer->stop();

    // The model and bank are freed only once the renderer has been stopped.
    state.reset();
}

LayeredTransferFunction& TransferFunctionEngine::getTransferFunction() noexcept { return state->model; }
const LayeredTransferFunction& TransferFunctionEngine::getTransferFunction() const noexcept { return state->model; }
LUTBank& TransferFunctionEngine::getLUTBank() noexcept { return state->bank; }
const double* TransferFunctionEngine::getVisualizerCurve() const noexcept { return state->displayCurve.data(); }

void TransferFunctionEngine::startRendering()
{
    auto& s = *state;
    jassert (s.renderer == nullptr);
    // A second call asserts in debug builds and does nothing otherwise.
    if (s.renderer != nullptr)
        return;

    s.renderer = std::make_unique<LUTRendererThread> (s.bank);
    s.renderer->startThread();

    s.renderTimer = std::make_unique<LUTRenderTimer> (s.model, *s.renderer);

    s.displayTimer = std::make_unique<VisualizerUpdateTimer> (s.model);
    // The timer gets its own copy of the callback; setVisualizerCallback replaces it later.
    s.displayTimer->setOutput (s.displayCurve.data(), s.onVisualizerUpdate);

    // The first post and refresh happen before any tick can race them from the message thread.
    s.renderTimer->postNow();
    s.displayTimer->refreshNow();

    s.renderTimer->start();
    s.displayTimer->start();
}

void TransferFunctionEngine::setVisualizerCallback (std::function<void()> callback)
{
    state->onVisualizerUpdate = std::move (callback);

    // Before startRendering the callback is only stored, to be handed over there.
    if (state->displayTimer != nullptr)
        state->displayTimer->setOutput (state->displayCurve.data(), state->onVisualizerUpdate);
}

void TransferFunctionEngine::renderSynchronously()
{
    auto& s = *state;
    const auto& live = s.model;
    // The version is read before the copy, so the tables are labelled with a version no newer than
    // the data they hold.
    const auto version = live.getVersion();

    LayeredTransferFunction local (LUTBuffer::size, -1.0, 1.0);
    {
        // The live model is copied through the same request type the renderer uses, so this path
        // evaluates what a queued render would; the request is freed before the table is written.
        const auto copy = std::make_unique<LUTRenderRequest>();
        copy->fillFrom (live);
        copy->loadInto (local);
    }

    // Scale rule: a restore has no stroke in progress, so the frozen flag is ignored and the peak is always measured afresh.
    const auto mode = live.getRenderMode();
    const bool harmonic = LayeredTransferFunction::rendersHarmonics (mode);
    const double scale = harmonic && live.isNormalizationEnabled() ? live.computeNormalizationScalar() : 1.0;

    // Every entry is filled, a non-finite value becoming 0.
    s.bank.writeTable (version, [&] (LUTBuffer& target)
                       {
                           for (int j = 0; j < LUTBuffer::size; ++j)
                               target.table[static_cast<size_t> (j)] = finiteOrZero (local.evaluateForMode (LUTBuffer::xAt (j), scale));

                           target.version = version;
                           // The extrapolation mode is read from the live model, not the copy.
                           target.extrapolationMode = static_cast<int32_t> (live.getExtrapolationMode()); });

    for (int i = 0; i < displayCurveSize; ++i)
    {
        // Same copy and scale as the table, so the curve and the table agree.
        s.displayCurve[static_cast<size_t> (i)] = finiteOrZero (local.evaluateForMode (curveGridX (i, displayCurveSize), scale));
    }

    if (s.onVisualizerUpdate)
        s.onVisualizerUpdate();
}

} // namespace dsp_core
