/*
 * Polls the watched model's version on each tick and posts a freshly filled request whenever that
 * version has not yet entered the renderer's queue. A refused post leaves lastPostedVersion
 * behind, so the next tick retries.
 */
#include "engine/LUTRenderTimer.h"

namespace dsp_core
{

LUTRenderTimer::LUTRenderTimer (const LayeredTransferFunction& modelToWatch, LUTRendererThread& rendererToFeed)
    : model (modelToWatch)
    , renderer (rendererToFeed)
    , scratch (std::make_unique<LUTRenderRequest>())
{
}

LUTRenderTimer::~LUTRenderTimer()
{
    stopTicking();
}

void LUTRenderTimer::tick()
{
    const auto version = model.getVersion();
    if (version != lastSeenVersion)
        lastSeenVersion = version;

    if (lastPostedVersion == lastSeenVersion)
        return;

    if (buildAndPost())
        lastPostedVersion = lastSeenVersion;
}

bool LUTRenderTimer::postNow()
{
    lastSeenVersion = model.getVersion();
    const bool posted = buildAndPost();

    if (posted)
        lastPostedVersion = lastSeenVersion;

    return posted;
}

bool LUTRenderTimer::buildAndPost()
{
    // The single scratch request is refilled each time, and postRequest copies it into a slot.
    buildRequest (*scratch);
    return renderer.postRequest (*scratch);
}

void LUTRenderTimer::buildRequest (LUTRenderRequest& request) const
{
    request.fillFrom (model);
}

} // namespace dsp_core
