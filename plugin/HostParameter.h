#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

/**
    One of the processor's host parameters as the processor reads and restores it: a value that
    is NaN or infinite counts as the default and any other is limited to the range, so that no
    hostile value from a host or a saved state reaches the audio. read() is lock-free (audio thread).
*/
class HostParameter
{
public:
    HostParameter (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId);

    /** The current value, made valid. */
    float read() const noexcept;

    /** A value from outside made valid: the default when not finite, else limited to the range. */
    float makeValid (float value) const noexcept;

    /** Sets a value from outside, made valid; the host and listeners hear of it when it changes. */
    void set (float value) const;

    const juce::String& getId() const noexcept { return parameter.paramID; }
    float getDefault() const noexcept { return defaultValue; }

private:
    juce::RangedAudioParameter& parameter;
    const std::atomic<float>& raw;
    float minimum, maximum, defaultValue;
};
