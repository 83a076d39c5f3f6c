#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/**
    Delays bypassed audio by the chain's current latency, so that switching the host's bypass never
    shifts timing. Prepared off the audio thread; process() allocates nothing.
*/
class BypassDelayLine
{
public:
    /** Sizes the line for up to maxChannels channels and a delay of up to maxDelay samples, and clears it. */
    void prepare (int maxChannels, int maxDelay);

    /** Audio thread: delays the block in place by `delay` samples (limited to the prepared maximum). */
    template <typename Sample>
    void process (juce::AudioBuffer<Sample>& buffer, int delay) noexcept;

private:
    juce::AudioBuffer<double> ring;
    int writePosition = 0;
};
