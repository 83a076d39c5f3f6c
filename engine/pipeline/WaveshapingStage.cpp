#include "engine/pipeline/WaveshapingStage.h"

#include "engine/TransferFunctionEngine.h"

namespace dsp_core::audio_pipeline
{

WaveshapingStage::WaveshapingStage (TransferFunctionEngine* engineToRead, const LayeredTransferFunction* fallbackModel) noexcept
    : engine (engineToRead)
    , fallback (fallbackModel)
{
}

// Both readers give a finite value for any input, NaN and infinity included, without leaving
// their tables.
void WaveshapingStage::process (juce::AudioBuffer<double>& buffer)
{
    if (engine != nullptr)
    {
        engine->getLUTBank().processBlock (buffer);
        return;
    }

    if (fallback == nullptr)
        return;

    const int numSamples = buffer.getNumSamples();

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);

        for (int i = 0; i < numSamples; ++i)
            samples[i] = fallback->evaluateCubic (samples[i]);
    }
}

} // namespace dsp_core::audio_pipeline
