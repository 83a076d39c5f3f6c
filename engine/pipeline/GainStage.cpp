#include "GainStage.h"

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

    juce::dsp::AudioBlock<double> block (buffer);
    const auto numSamples = block.getNumSamples();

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
