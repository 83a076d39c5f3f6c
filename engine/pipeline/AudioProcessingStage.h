#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace dsp_core::audio_pipeline
{

/**
    One processing step of the audio chain, run in place on blocks of doubles.
    prepareToPlay runs on the host's prepare thread while no block is processed; process, reset
    and beginBlock run on the audio thread.
*/
class AudioProcessingStage
{
public:
    virtual ~AudioProcessingStage() = default;

    virtual void prepareToPlay (double sampleRate, int maxBlockSize)
    {
        juce::ignoreUnused (sampleRate, maxBlockSize);
    }

    /** Processes all channels and samples of the buffer in place. */
    virtual void process (juce::AudioBuffer<double>& buffer) = 0;

    /** Clears the stage's signal memory. */
    virtual void reset() {}

    virtual juce::String getName() const = 0;

    virtual int getLatencyInSamples() const { return 0; }

    /** The largest latency the stage can report until its next prepareToPlay. */
    virtual int getMaximumLatencyInSamples() const { return getLatencyInSamples(); }

    /**
        Audio thread, right before process(): fixes the settings that the next process() call uses
        (such as an oversampling factor changed from another thread) and returns the latency that
        call will have.
    */
    virtual int beginBlock() { return getLatencyInSamples(); }
};

} // namespace dsp_core::audio_pipeline
