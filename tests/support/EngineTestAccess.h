#pragma once

#include "engine/LUTRenderTimer.h"
#include "engine/LUTRendererThread.h"
#include "engine/VisualizerUpdateTimer.h"

namespace dsp_core
{

/**
    The way tests and benchmarks reach the engine's private steps, which the plug-in only runs
    inside its threads and timers. A friend of the classes it opens; nothing else uses it.
*/
struct EngineTestAccess
{
    /** Drains the renderer's queue and renders the newest request, on the calling thread. */
    static void drainAndRender (LUTRendererThread& renderer) { renderer.drainAndRender(); }

    /** One render of a request into a table, on the calling thread. */
    static void renderRequest (LUTRendererThread& renderer, const LUTRenderRequest& request, LUTBuffer& target)
    {
        renderer.renderRequest (request, target);
    }

    /** The request the render timer would post for its model now. */
    static void buildRequest (const LUTRenderTimer& timer, LUTRenderRequest& request) { timer.buildRequest (request); }

    /** One display-curve recompute from a model (it may store a new normalisation scalar in it). */
    static void computeCurve (LayeredTransferFunction& model, double* output) { VisualizerUpdateTimer::computeCurve (model, output); }
};

} // namespace dsp_core
