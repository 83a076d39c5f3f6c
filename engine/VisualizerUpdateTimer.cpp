/*
 * Keeps the engine's display curve in step with the live model: each tick compares the model's
 * version with the last one seen and recomputes the curve only when it changed, but calls the
 * update callback on every tick. refreshNow does the same unconditionally and resynchronises the
 * version. setOutput supplies both the curve pointer and the callback; a null pointer skips
 * computing.
 */
#include "engine/VisualizerUpdateTimer.h"

#include "engine/CurveGrid.h"
#include "engine/NumericGuards.h"
#include "engine/TransferFunctionEngine.h"

namespace dsp_core
{

VisualizerUpdateTimer::VisualizerUpdateTimer (LayeredTransferFunction& modelToWatch)
    : model (modelToWatch)
{
}

VisualizerUpdateTimer::~VisualizerUpdateTimer()
{
    stopTicking();
}

void VisualizerUpdateTimer::setOutput (double* curveToWrite, std::function<void()> callback)
{
    curve = curveToWrite;
    onUpdate = std::move (callback);
}

void VisualizerUpdateTimer::tick()
{
    const auto version = model.getVersion();

    if (version != lastVersion)
    {
        lastVersion = version;
        if (curve != nullptr)
            computeCurve (model, curve);
    }

    // Called even when nothing changed.
    if (onUpdate)
        onUpdate();
}

void VisualizerUpdateTimer::refreshNow()
{
    lastVersion = model.getVersion();

    if (curve != nullptr)
        computeCurve (model, curve);

    if (onUpdate)
        onUpdate();
}

void VisualizerUpdateTimer::computeCurve (LayeredTransferFunction& source, double* output)
{
    // Scale rule: the live model's scalar is recomputed and stored here (the renderers work on copies), unless a stroke froze it.
    const auto mode = source.getRenderMode();
    const bool harmonic = LayeredTransferFunction::rendersHarmonics (mode);

    // updateNormalization changes the model, which is why computeCurve takes a non-const
    // reference.
    if (harmonic && source.isNormalizationEnabled() && ! source.isNormalizationFrozen())
        source.updateNormalization();

    // The stored scalar applies whenever normalisation is enabled, whatever the mode.
    const double scale = source.isNormalizationEnabled() ? source.getNormalizationScalar() : 1.0;

    for (int i = 0; i < TransferFunctionEngine::displayCurveSize; ++i)
        output[i] = finiteOrZero (source.evaluateForMode (curveGridX (i, TransferFunctionEngine::displayCurveSize), scale));
}

} // namespace dsp_core
