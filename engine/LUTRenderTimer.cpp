#include "engine/LUTRenderTimer.h"

#include <algorithm>

namespace dsp_core
{

LUTRenderTimer::LUTRenderTimer (const LayeredTransferFunction& modelToWatch, LUTRendererThread& rendererToFeed)
    : model (modelToWatch)
    , renderer (rendererToFeed)
    , scratch (std::make_unique<LUTRenderRequest>())
{
    startTimer (periodMs);
}

LUTRenderTimer::~LUTRenderTimer()
{
    stopTimer();
}

void LUTRenderTimer::timerCallback()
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
    buildRequest (*scratch);
    return renderer.postRequest (*scratch);
}

void LUTRenderTimer::buildRequest (LUTRenderRequest& request) const
{
    const int size = std::min (LUTBuffer::size, model.getTableSize());

    for (int i = 0; i < LUTBuffer::size; ++i)
        request.table[static_cast<size_t> (i)] = i < size ? model.getBaseLayerValue (i) : 0.0;

    for (int i = 0; i < LayeredTransferFunction::numCoefficients; ++i)
        request.coefficients[static_cast<size_t> (i)] = model.getCoefficient (i);

    request.anchors = model.getSplineLayer().getAnchors();
    request.normalizationEnabled = model.isNormalizationEnabled();
    request.normalizationFrozen = model.isNormalizationFrozen();
    request.renderMode = static_cast<int32_t> (model.getRenderMode());
    const auto mode = model.getRenderMode();
    const bool harmonic = mode != LayeredTransferFunction::RenderMode::Base && mode != LayeredTransferFunction::RenderMode::Spline;
    request.normalizationScalar = harmonic ? model.getNormalizationScalar() : 1.0;
    request.extrapolationMode = static_cast<int32_t> (model.getExtrapolationMode());
    request.version = model.getVersion();
}

} // namespace dsp_core
