#pragma once

#include "engine/LUTBuffer.h"
#include "engine/LayeredTransferFunction.h"
#include "engine/SplineAnchor.h"

#include <array>
#include <cstdint>
#include <vector>

namespace dsp_core
{

/** A complete copy of the model for one render; built on the message thread, read by the renderer. */
struct LUTRenderRequest
{
    std::array<double, LUTBuffer::size> table {};
    std::array<double, LayeredTransferFunction::numCoefficients> coefficients {};
    std::vector<SplineAnchor> anchors;
    bool normalizationEnabled = false;
    bool normalizationFrozen = false;
    double normalizationScalar = 1.0;
    int32_t extrapolationMode = 0;
    int32_t renderMode = 0;
    uint64_t version = 0;

    /** Copies everything a render needs from a model (samples beyond its table read as 0). Thread that owns the model. */
    void fillFrom (const LayeredTransferFunction& model);

    /** Writes the samples, coefficients, render mode and anchors into a private render model. */
    void loadInto (LayeredTransferFunction& model) const;
};

} // namespace dsp_core
