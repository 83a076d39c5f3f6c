#include "plugin/BypassDelayLine.h"

void BypassDelayLine::prepare (int maxChannels, int maxDelay)
{
    ring.setSize (juce::jmax (1, maxChannels), juce::jmax (0, maxDelay) + 1);
    ring.clear();
    writePosition = 0;
}

template <typename Sample>
void BypassDelayLine::process (juce::AudioBuffer<Sample>& buffer, int delay) noexcept
{
    const int length = ring.getNumSamples();
    delay = juce::jlimit (0, length - 1, delay);
    const int numChannels = juce::jmin (buffer.getNumChannels(), ring.getNumChannels());
    const int numSamples = buffer.getNumSamples();

    for (int channel = 0; channel < numChannels; ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);
        auto* line = ring.getWritePointer (channel);
        int position = writePosition;

        for (int i = 0; i < numSamples; ++i)
        {
            line[position] = static_cast<double> (samples[i]);
            samples[i] = static_cast<Sample> (line[(position + length - delay) % length]);
            position = (position + 1) % length;
        }
    }

    writePosition = (writePosition + numSamples) % length;
}

template void BypassDelayLine::process (juce::AudioBuffer<float>&, int) noexcept;
template void BypassDelayLine::process (juce::AudioBuffer<double>&, int) noexcept;
