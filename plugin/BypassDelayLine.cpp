/*
 * Keeps one ring of doubles per channel, one slot longer than the largest delay. write and process
 * both advance one shared write position, so recorded blocks and delayed blocks form one unbroken
 * history. process stores each input sample and then reads the sample that lies `delay` slots
 * behind it.
 */
#include "plugin/BypassDelayLine.h"

void BypassDelayLine::prepare (int maxChannels, int maxDelay)
{
    // The ring has at least one channel and maxDelay + 1 slots, so that the largest delay still
    // reads a slot that has not been overwritten. With maxDelay 0 the length is 1, and delay 0
    // returns the sample just written.
    ring.setSize (juce::jmax (1, maxChannels), juce::jmax (0, maxDelay) + 1);
    reset();
}

void BypassDelayLine::reset() noexcept
{
    ring.clear();
    writePosition = 0;
}

void BypassDelayLine::write (const juce::AudioBuffer<double>& buffer) noexcept
{
    const int length = ring.getNumSamples();

    if (length == 0)
        return;

    const int numChannels = juce::jmin (buffer.getNumChannels(), ring.getNumChannels());
    const int numSamples = buffer.getNumSamples();

    // Only the newest `length` samples can still be read; older ones would be overwritten at once.
    const int first = juce::jmax (0, numSamples - length);

    for (int channel = 0; channel < numChannels; ++channel)
    {
        const auto* samples = buffer.getReadPointer (channel);
        auto* line = ring.getWritePointer (channel);

        for (int i = first; i < numSamples; ++i)
            line[(writePosition + i) % length] = samples[i];
    }

    // The position moves by the whole block even when its head was skipped. For example, 100
    // samples into a length of 33 write only the last 33 samples, and the position ends at (p +
    // 100) % 33.
    writePosition = (writePosition + numSamples) % length;
}

template <typename Sample>
void BypassDelayLine::process (juce::AudioBuffer<Sample>& buffer, int delay) noexcept
{
    const int length = ring.getNumSamples();

    if (length == 0)
        return;

    // A delay past the prepared maximum is clamped to length - 1, the oldest sample still held.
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
            // The sample is written before the read, so a delay of 0 passes it through unchanged.
            samples[i] = static_cast<Sample> (line[(position + length - delay) % length]);
            position = (position + 1) % length;
        }
    }

    writePosition = (writePosition + numSamples) % length;
}

template void BypassDelayLine::process (juce::AudioBuffer<float>&, int) noexcept;
template void BypassDelayLine::process (juce::AudioBuffer<double>&, int) noexcept;
