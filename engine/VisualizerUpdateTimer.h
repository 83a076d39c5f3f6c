#pragma once

#include "engine/GuardedTimer.h"
#include "engine/LayeredTransferFunction.h"

#include <cstdint>
#include <functional>

namespace dsp_core
{

/**
    Message-thread timer (8 ms) that recomputes the engine's display curve when the model's
    version changes and calls the editor's callback on every tick.
*/
class VisualizerUpdateTimer : public GuardedTimer
{
public:
    static constexpr int periodMs = 8;

    /** Starts nothing: start() begins the period. */
    explicit VisualizerUpdateTimer (LayeredTransferFunction& modelToWatch);
    ~VisualizerUpdateTimer() override;

    /** Sets the curve to write (TransferFunctionEngine::displayCurveSize doubles) and replaces the callback. */
    void setOutput (double* curveToWrite, std::function<void()> callback);

    void start() { startTimer (periodMs); }

    /** Recomputes the curve at once, records the model's version and calls the callback. */
    void refreshNow();

    uint64_t getLastVersion() const noexcept { return lastVersion; }

private:
    friend struct EngineTestAccess;

    void tick() override;

    /**
        Fills the display curve (TransferFunctionEngine::displayCurveSize points over -1..1): in
        Harmonic mode with normalisation enabled and not frozen the model's scalar is recomputed
        first; the scale is the stored scalar when normalisation is enabled, else 1. Non-finite
        values are written as 0.
    */
    static void computeCurve (LayeredTransferFunction& source, double* output);

    LayeredTransferFunction& model;
    double* curve = nullptr;
    std::function<void()> onUpdate;
    uint64_t lastVersion = 0;
};

} // namespace dsp_core
