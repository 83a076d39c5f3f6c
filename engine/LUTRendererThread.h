#pragma once

#include "engine/LUTBank.h"
#include "engine/LUTRenderRequest.h"
#include "engine/LayeredTransferFunction.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace dsp_core
{

/**
    The background thread "LUTRendererThread": takes the render requests posted by the render
    timer, renders the newest into the bank's write table with a private model and hands it over.
    postRequest is called on the message thread only; the rest runs on the thread itself.
*/
class LUTRendererThread : public juce::Thread
{
public:
    /** The queue holds this many slots, so at most one fewer requests wait at once. */
    static constexpr int queueCapacity = 4;
    static constexpr int idleWaitMs = 1000;
    static constexpr int stopTimeoutMs = 2000;

    /** The idle wait bounds how long the thread sleeps without a request or a stop. */
    explicit LUTRendererThread (LUTBank& bankToWrite, int idleWaitMilliseconds = idleWaitMs);
    ~LUTRendererThread() override;

    /** Message thread: queues a copy of the request and wakes the thread; false when the queue is full. */
    bool postRequest (const LUTRenderRequest& request);

    /** Asks the thread to exit, wakes it and waits for it (at most stopTimeoutMs). */
    void stop();

    /** Number of requests waiting to be drained. */
    int getNumWaitingRequests() const noexcept { return fifo.getNumReady(); }

    void run() override;

private:
    friend struct EngineTestAccess;

    /** Reads every waiting request and renders the newest. */
    void drainAndRender();

    /** Renders one request into the given table (entries, version and mode) with the private model. */
    void renderRequest (const LUTRenderRequest& request, LUTBuffer& target);

    LUTBank& bank;
    const int idleWait;
    juce::WaitableEvent wakeEvent;
    juce::AbstractFifo fifo { queueCapacity };
    std::vector<LUTRenderRequest> slots;
    std::unique_ptr<LUTRenderRequest> newest;
    LayeredTransferFunction model;
};

} // namespace dsp_core
