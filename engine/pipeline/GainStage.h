#pragma once

#include "engine/pipeline/AudioProcessingStage.h"

#include <juce_dsp/juce_dsp.h>

namespace dsp_core::audio_pipeline
{

/** Input or output gain with a 10 ms linear ramp towards each new target. Audio thread, except prepare. */
class GainStage : public AudioProcessingStage
{
public:
    GainStage() = default;

    /** Sets the target gain (linear); the ramp starts from the current value. */
    void setGainLinear (double newGain) noexcept;

    /** The current (possibly ramping) target. */
    double getTargetGainLinear() const noexcept { return gain.getGainLinear(); }

    void prepareToPlay (double sampleRate, int maxBlockSize) override;
    void process (juce::AudioBuffer<double>& buffer) override;
    void reset() override;
    juce::String getName() const override { return "Gain"; }

    /** Samples per call handed to the framework gain, which puts one ramp value per sample on the stack. */
    static constexpr int maxSamplesPerCall = 1024;

private:
    juce::dsp::Gain<double> gain;
    bool prepared = false;
};

} // namespace dsp_core::audio_pipeline
