#pragma once

#include "engine/pipeline/AudioProcessingStage.h"

namespace dsp_core
{
class LayeredTransferFunction;
class TransferFunctionEngine;
} // namespace dsp_core

namespace dsp_core::audio_pipeline
{

/**
    Maps every sample through the transfer function: through the engine's lookup tables, or,
    without an engine, by evaluating a model directly. Runs inside the oversampling wrapper, on
    the audio thread.
*/
class WaveshapingStage : public AudioProcessingStage
{
public:
    /** With neither an engine nor a model, blocks pass untouched. */
    WaveshapingStage (TransferFunctionEngine* engineToRead, const LayeredTransferFunction* fallbackModel) noexcept;

    void process (juce::AudioBuffer<double>& buffer) override;
    juce::String getName() const override { return "Waveshaping"; }

private:
    TransferFunctionEngine* engine = nullptr;
    const LayeredTransferFunction* fallback = nullptr;
};

} // namespace dsp_core::audio_pipeline
