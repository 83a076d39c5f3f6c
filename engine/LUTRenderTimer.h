#pragma once

#include "engine/GuardedTimer.h"
#include "engine/LUTRenderRequest.h"
#include "engine/LUTRendererThread.h"
#include "engine/LayeredTransferFunction.h"

#include <cstdint>
#include <memory>

namespace dsp_core
{

/**
    Message-thread timer (50 ms) that watches the model's version and posts a render request for
    each new version; a post refused by a full queue is retried on the next tick.
*/
class LUTRenderTimer : public GuardedTimer
{
public:
    static constexpr int periodMs = 50;

    /** Starts nothing: start() begins the period. */
    LUTRenderTimer (const LayeredTransferFunction& modelToWatch, LUTRendererThread& rendererToFeed);
    ~LUTRenderTimer() override;

    void start() { startTimer (periodMs); }

    /** Posts a request for the current model whatever the versions; true when it entered the queue. */
    bool postNow();

    uint64_t getLastSeenVersion() const noexcept { return lastSeenVersion; }
    uint64_t getLastPostedVersion() const noexcept { return lastPostedVersion; }

private:
    friend struct EngineTestAccess;

    void tick() override;
    bool buildAndPost();

    /** Fills a request from the live model. */
    void buildRequest (LUTRenderRequest& request) const;

    const LayeredTransferFunction& model;
    LUTRendererThread& renderer;
    uint64_t lastSeenVersion = 0;
    uint64_t lastPostedVersion = 0;
    std::unique_ptr<LUTRenderRequest> scratch;
};

} // namespace dsp_core
