/*
 * Applies a linear gain that ramps over 10 ms whenever the target changes. A settled gain is
 * applied as one vector multiply per channel. A ramping gain goes through the framework gain in
 * chunks of at most maxSamplesPerCall samples. Before prepare, process leaves the buffer
 * untouched.
 */
#include "engine/pipeline/GainStage.h"

namespace dsp_core::audio_pipeline
{

void GainStage::setGainLinear (double newGain) noexcept
{
    gain.setGainLinear (newGain);
}

void GainStage::prepareToPlay (double sampleRate, int maxBlockSize)
{
    gain.prepare ({ sampleRate, static_cast<juce::uint32> (juce::jmax (1, maxBlockSize)), 2 });
    gain.setRampDurationSeconds (0.01);
    prepared = true;
}

void GainStage::process (juce::AudioBuffer<double>& buffer)
{
    if (! prepared || buffer.getNumChannels() == 0)
        return;

    // A settled gain is one constant for every sample.
    if (! gain.isSmoothing())
    {
        const double constantGain = gain.getGainLinear();

        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            juce::FloatVectorOperations::multiply (buffer.getWritePointer (channel), constantGain, buffer.getNumSamples());

        return;
    }

    juce::dsp::AudioBlock<double> block (buffer);
    const auto numSamples = block.getNumSamples();

    // For example, 2500 ramping samples are processed as chunks of 1024, 1024 and 452.
    for (size_t start = 0; start < numSamples; start += maxSamplesPerCall)
    {
        auto chunk = block.getSubBlock (start, juce::jmin (static_cast<size_t> (maxSamplesPerCall), numSamples - start));
        gain.process (juce::dsp::ProcessContextReplacing<double> (chunk));
    }
}

void GainStage::reset()
{
    gain.reset();
}

} // namespace dsp_core::audio_pipeline
