#include "engine/pipeline/SoftClippingStage.h"

#include <cmath>

namespace dsp_core::audio_pipeline
{

SoftClippingStage::SoftClippingStage() noexcept
    : kneeEnd (0.0)
    , kneeHeight (1.0 - threshold)
    , kneeWidth ((1.0 - threshold) * juce::MathConstants<double>::halfPi)
    , inverseKneeWidth (1.0 / kneeWidth)
{
    kneeEnd = threshold + kneeWidth;
}

double SoftClippingStage::clipSample (double x) const noexcept
{
    const double sign = x >= 0.0 ? 1.0 : -1.0;
    const double a = std::abs (x);

    if (a <= threshold)
        return x;

    if (a >= kneeEnd)
        return sign;

    return sign * (threshold + kneeHeight * std::sin ((a - threshold) * inverseKneeWidth * juce::MathConstants<double>::halfPi));
}

void SoftClippingStage::process (juce::AudioBuffer<double>& buffer)
{
    if (! enabled)
        return;

    const int numSamples = buffer.getNumSamples();

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);

        // Most blocks lie below the threshold entirely (a NaN stays NaN either way).
        const auto range = juce::FloatVectorOperations::findMinAndMax (samples, numSamples);

        if (range.getStart() >= -threshold && range.getEnd() <= threshold)
            continue;

        for (int i = 0; i < numSamples; ++i)
        {
            // Most samples sit below the threshold and stay as they are (a NaN stays NaN).
            if (std::abs (samples[i]) > threshold)
                samples[i] = clipSample (samples[i]);
        }
    }
}

} // namespace dsp_core::audio_pipeline
