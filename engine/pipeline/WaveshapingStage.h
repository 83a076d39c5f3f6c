#pragma once

#include "AudioProcessingStage.h"

namespace dsp_core
{
class LayeredTransferFunction;
}

namespace dsp_core::audio_pipeline
{

/**
    Maps every sample through the transfer function. Runs inside the oversampling wrapper, on the
    audio thread.
*/
class WaveshapingStage : public AudioProcessingStage
{
public:
    /** Evaluates the model directly (no lookup tables); a null model leaves blocks untouched. */
    explicit WaveshapingStage (const LayeredTransferFunction* fallbackModel) noexcept;

    void process (juce::AudioBuffer<double>& buffer) override;
    juce::String getName() const override { return "Waveshaping"; }

    /**
        Samples beyond this magnitude are limited before the table read and NaN becomes 0, so a
        bad sample can never turn into a position outside what a table read can handle.
    */
    static constexpr double inputLimit = 1000.0;

private:
    const LayeredTransferFunction* fallback = nullptr;
};

} // namespace dsp_core::audio_pipeline
