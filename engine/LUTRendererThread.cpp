/*
 * Runs a single-producer, single-consumer queue of render requests. postRequest copies a request
 * into a free slot and signals the event. run() wakes on that signal or after the idle wait,
 * drains every waiting slot keeping only the last, and renders it into the bank's write table.
 * Rendering goes through a private model loaded from the request, so nothing here reads the live
 * model.
 */
#include "engine/LUTRendererThread.h"

#include <algorithm>

namespace dsp_core
{

LUTRendererThread::LUTRendererThread (LUTBank& bankToWrite, int idleWaitMilliseconds)
    : juce::Thread ("LUTRendererThread")
    , bank (bankToWrite)
    , idleWait (idleWaitMilliseconds)
    , slots (static_cast<size_t> (queueCapacity))
    , newest (std::make_unique<LUTRenderRequest>())
    , model (LUTBuffer::size, -1.0, 1.0)
{
}

LUTRendererThread::~LUTRendererThread()
{
    stop();
}

bool LUTRendererThread::postRequest (const LUTRenderRequest& request)
{
    {
        const auto scope = fifo.write (1);
        // A full queue yields no block, so the caller keeps that version unposted and retries
        // later.
        if (scope.blockSize1 < 1)
            return false;

        slots[static_cast<size_t> (scope.startIndex1)] = request;
    }

    wakeEvent.signal();
    return true;
}

void LUTRendererThread::stop()
{
    signalThreadShouldExit();
    wakeEvent.signal();
    stopThread (stopTimeoutMs);
}

void LUTRendererThread::run()
{
    while (! threadShouldExit())
    {
        wakeEvent.wait (idleWait);

        // Checked again after waking, because stop() signals the event to cut the wait short.
        if (threadShouldExit())
            break;

        drainAndRender();
    }
}

void LUTRendererThread::drainAndRender()
{
    bool haveRequest = false;

    // Slots are read oldest first, so after the loop newest holds the last one posted and earlier
    // ones are dropped without being rendered.
    while (fifo.getNumReady() > 0)
    {
        const auto scope = fifo.read (1);
        if (scope.blockSize1 < 1)
            break;

        *newest = slots[static_cast<size_t> (scope.startIndex1)];
        haveRequest = true;
    }

    if (haveRequest)
        bank.writeTable (newest->version, [this] (LUTBuffer& target)
                         { renderRequest (*newest, target); });
}

void LUTRendererThread::renderRequest (const LUTRenderRequest& request, LUTBuffer& target)
{
    request.loadInto (model);

    // Scale rule: from the request alone, the live model being out of reach; frozen keeps the stroke's scalar, Base and Spline skip the peak search.
    const auto mode = static_cast<LayeredTransferFunction::RenderMode> (request.renderMode);
    const bool harmonic = LayeredTransferFunction::rendersHarmonics (mode);
    double scale = 1.0;
    if (request.normalizationEnabled && harmonic)
        scale = request.normalizationFrozen ? request.normalizationScalar : model.computeNormalizationScalar();

    for (int j = 0; j < LUTBuffer::size; ++j)
        target.table[static_cast<size_t> (j)] = finiteOrZero (model.evaluateForMode (LUTBuffer::xAt (j), scale));

    target.version = request.version;
    target.extrapolationMode = request.extrapolationMode;
}

} // namespace dsp_core
