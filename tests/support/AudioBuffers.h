#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace test_support
{

/** A buffer whose every sample holds value. */
inline juce::AudioBuffer<double> constantBuffer (int channels, int samples, double value)
{
    juce::AudioBuffer<double> buffer (channels, samples);
    for (int c = 0; c < channels; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), value, samples);
    return buffer;
}

} // namespace test_support
