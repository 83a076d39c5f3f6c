#include "WaveshapingStage.h"

#include "SampleGuards.h"
#include "engine/LayeredTransferFunction.h"

namespace dsp_core::audio_pipeline
{

WaveshapingStage::WaveshapingStage (const LayeredTransferFunction* fallbackModel) noexcept
    : fallback (fallbackModel)
{
}

void WaveshapingStage::process (juce::AudioBuffer<double>& buffer)
{
    if (fallback == nullptr)
        return;

    const int numSamples = buffer.getNumSamples();

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);
        limitForTableRead (samples, numSamples, inputLimit);

        for (int i = 0; i < numSamples; ++i)
            samples[i] = fallback->evaluateCubic (samples[i]);
    }
}

} // namespace dsp_core::audio_pipeline
