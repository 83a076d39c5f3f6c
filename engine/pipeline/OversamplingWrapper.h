#pragma once

#include "engine/pipeline/AudioProcessingStage.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <memory>

namespace dsp_core::audio_pipeline
{

/**
    Runs its inner stage at 1, 2, 4, 8 or 16 times the host rate through one of five prepared
    polyphase-IIR oversamplers (stereo). setFactorIndex may be called from any thread while audio
    runs; the audio thread takes the factor once per block, in beginBlock().
*/
class OversamplingWrapper : public AudioProcessingStage
{
public:
    static constexpr int numFactors = 5;
    static constexpr int maxChannels = 2;

    OversamplingWrapper (std::unique_ptr<AudioProcessingStage> innerStage, int initialFactorIndex);

    /** Prepares the inner stage for the rate of oversampler 0..4 (clamped), then selects it. */
    void setFactorIndex (int index);
    int getFactorIndex() const noexcept { return factorIndex.load (std::memory_order_acquire); }

    AudioProcessingStage* getInnerStage() const noexcept { return inner.get(); }

    void prepareToPlay (double newSampleRate, int maxBlockSize) override;
    void process (juce::AudioBuffer<double>& buffer) override;
    void reset() override;
    juce::String getName() const override;
    int getLatencyInSamples() const override;
    int getMaximumLatencyInSamples() const override;
    int beginBlock() override;

private:
    int getLatencyForFactor (int index, int innerLatency) const noexcept;
    void processChunk (juce::dsp::AudioBlock<double>& block, int index);

    std::unique_ptr<AudioProcessingStage> inner;
    std::array<std::unique_ptr<juce::dsp::Oversampling<double>>, numFactors> oversamplers;
    std::array<int, numFactors> oversamplerLatencies {}; // fixed by the filter design, truncated
    std::array<double*, 8> channelPointers {};
    std::atomic<int> factorIndex { 0 };
    int blockFactorIndex = 0;
    bool blockStarted = false;
    bool prepared = false;
    double sampleRate = 44100.0;
    int blockSize = 512;
};

} // namespace dsp_core::audio_pipeline
