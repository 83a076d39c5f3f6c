/*
 * Copies a model's base table, coefficients, spline anchors, normalization flags and scalar,
 * render and extrapolation modes and version into this request. loadInto writes back only the
 * table, coefficients, render mode and anchors.
 */
#include "engine/LUTRenderRequest.h"

#include <algorithm>

namespace dsp_core
{

void LUTRenderRequest::fillFrom (const LayeredTransferFunction& model)
{
    // A model table longer than 16384 entries is cut; a shorter one is padded with 0.
    const int size = std::min (LUTBuffer::size, model.getTableSize());

    for (int i = 0; i < LUTBuffer::size; ++i)
        table[static_cast<size_t> (i)] = i < size ? model.getBaseLayerValue (i) : 0.0;

    for (int i = 0; i < LayeredTransferFunction::numCoefficients; ++i)
        coefficients[static_cast<size_t> (i)] = model.getCoefficient (i);

    anchors = model.getSplineLayer().getAnchors();
    normalizationEnabled = model.isNormalizationEnabled();
    normalizationFrozen = model.isNormalizationFrozen();
    renderMode = static_cast<int32_t> (model.getRenderMode());
    // Only a render mode that renders harmonics carries the model's scalar; any other mode carries
    // 1.
    normalizationScalar = LayeredTransferFunction::rendersHarmonics (model.getRenderMode()) ? model.getNormalizationScalar() : 1.0;
    extrapolationMode = static_cast<int32_t> (model.getExtrapolationMode());
    version = model.getVersion();
}

void LUTRenderRequest::loadInto (LayeredTransferFunction& model) const
{
    {
        // Base values, coefficients and render mode are set inside one BatchScope, which ends
        // before the anchors are set.
        const LayeredTransferFunction::BatchScope batch (model);

        for (int j = 0; j < LUTBuffer::size; ++j)
            model.setBaseLayerValue (j, table[static_cast<size_t> (j)]);

        for (int i = 0; i < LayeredTransferFunction::numCoefficients; ++i)
            model.setCoefficient (i, coefficients[static_cast<size_t> (i)]);

        model.setRenderMode (static_cast<LayeredTransferFunction::RenderMode> (renderMode));
    }

    model.getSplineLayer().setAnchors (anchors);
}

} // namespace dsp_core
