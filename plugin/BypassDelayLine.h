#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/**
    Delays bypassed audio by the chain's current latency, so that switching the host's bypass never
    shifts timing. It records every processed block too, so that the first bypassed block continues
    from the input just heard. Prepared off the audio thread; the rest allocates nothing.
*/
class BypassDelayLine
{
public:
    /** Sizes the line for up to maxChannels channels and a delay of up to maxDelay samples, and clears it. */
    void prepare (int maxChannels, int maxDelay);

    /** Audio thread: clears the line without changing its size. */
    void reset() noexcept;

    /** Audio thread: records the block as the line's newest input, leaving the block as it is. */
    void write (const juce::AudioBuffer<double>& buffer) noexcept;

    /** Audio thread: delays the block in place by `delay` samples (limited to the prepared maximum). */
    template <typename Sample>
    void process (juce::AudioBuffer<Sample>& buffer, int delay) noexcept;

private:
    juce::AudioBuffer<double> ring;
    int writePosition = 0;
};
