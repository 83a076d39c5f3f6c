#pragma once

#include "engine/pipeline/AudioProcessingStage.h"

#include <memory>

namespace dsp_core::audio_pipeline
{

/**
    Mixes the inner chain's output with the unprocessed input, delayed by the chain's latency so
    both line up. The delay line is sized at prepare for the largest latency the chain can have,
    so a latency change while audio runs needs no resize. Audio thread, except prepare.
*/
class DryWetMixStage : public AudioProcessingStage
{
public:
    static constexpr int maxChannels = 8;

    explicit DryWetMixStage (std::unique_ptr<AudioProcessingStage> innerStage);

    /** 1 is fully wet, 0 fully dry. */
    void setMix (double newMix) noexcept { mix = newMix; }
    double getMix() const noexcept { return mix; }

    AudioProcessingStage* getInnerStage() const noexcept { return inner.get(); }

    /** Frames in the delay line (0 when the chain can have no latency). */
    int getDelayLineLength() const noexcept { return delayBuffer.getNumSamples(); }

    void prepareToPlay (double sampleRate, int maxBlockSize) override;
    void process (juce::AudioBuffer<double>& buffer) override;
    void reset() override;
    juce::String getName() const override;
    int getLatencyInSamples() const override;
    int getMaximumLatencyInSamples() const override;

private:
    void processChunk (juce::AudioBuffer<double>& buffer);
    void takeDrySignal (const juce::AudioBuffer<double>& buffer, int latency, bool readDry);

    std::unique_ptr<AudioProcessingStage> inner;
    juce::AudioBuffer<double> dryBuffer;
    juce::AudioBuffer<double> delayBuffer;
    int delayWritePosition = 0;
    double mix = 1.0;
    int preparedBlockSize = 0;
};

} // namespace dsp_core::audio_pipeline
