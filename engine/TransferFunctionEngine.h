#pragma once

#include "engine/LUTBank.h"
#include "engine/LayeredTransferFunction.h"

#include <functional>
#include <memory>

namespace dsp_core
{

/**
    The live transfer-function model with its lookup tables, renderer thread, render timer,
    display timer and 1024-point display curve. Message thread, except getLUTBank(), whose bank
    the audio thread reads. The model's address never changes while the engine lives.
*/
class TransferFunctionEngine
{
public:
    static constexpr int displayCurveSize = 1024;

    /** Builds the model and the identity tables and curve; starts nothing. */
    TransferFunctionEngine();

    /** Stops the display timer, the render timer and the renderer thread, then frees everything; any thread. */
    ~TransferFunctionEngine();

    TransferFunctionEngine (const TransferFunctionEngine&) = delete;
    TransferFunctionEngine& operator= (const TransferFunctionEngine&) = delete;

    LayeredTransferFunction& getTransferFunction() noexcept;
    const LayeredTransferFunction& getTransferFunction() const noexcept;
    LUTBank& getLUTBank() noexcept;

    /** Starts the renderer thread, queues the first render and fills the display curve, then starts both timers; call once. */
    void startRendering();

    /** Installs the display callback, also in the display timer once it exists. */
    void setVisualizerCallback (std::function<void()> callback);

    /** The displayCurveSize display values over -1..1. */
    const double* getVisualizerCurve() const noexcept;

    /** Renders the live model into the bank and the display curve on this thread, then calls the callback. */
    void renderSynchronously();

private:
    struct State;
    std::unique_ptr<State> state;
};

} // namespace dsp_core
