#pragma once

#include "engine/pipeline/AudioInputRingBuffer.h"
#include "engine/pipeline/AudioProcessingStage.h"

namespace dsp_core::audio_pipeline
{

/** The input-meter tap: copies every block into the ring buffer and leaves it unchanged. Audio thread. */
class AudioInputWriter : public AudioProcessingStage
{
public:
    explicit AudioInputWriter (AudioInputRingBuffer* ringBuffer) noexcept
        : ring (ringBuffer) {}

    void process (juce::AudioBuffer<double>& buffer) override;
    void reset() override;
    juce::String getName() const override { return "AudioInputWriter"; }

private:
    AudioInputRingBuffer* ring = nullptr;
};

} // namespace dsp_core::audio_pipeline
