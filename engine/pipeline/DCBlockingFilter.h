#pragma once

#include "engine/pipeline/AudioProcessingStage.h"
#include "engine/pipeline/FirstOrderHighPass.h"

#include <array>

namespace dsp_core::audio_pipeline
{

/**
    A 5 Hz first-order high-pass per channel that removes DC. Filters for up to maxChannels
    channels are kept ready; a block's channel count only changes how many are in use, so the
    audio thread never allocates. Audio thread, except prepare.
*/
class DCBlockingFilter : public AudioProcessingStage
{
public:
    static constexpr int maxChannels = 8;

    DCBlockingFilter() noexcept;

    void setEnabled (bool shouldBeEnabled) noexcept { enabled = shouldBeEnabled; }
    bool isEnabled() const noexcept { return enabled; }

    /** How many channel filters the last block used (2 after a prepare). */
    int getNumActiveFilters() const noexcept { return numActiveFilters; }

    double getSampleRate() const noexcept { return sampleRate; }

    void prepareToPlay (double newSampleRate, int maxBlockSize) override;
    void process (juce::AudioBuffer<double>& buffer) override;
    void reset() override;
    juce::String getName() const override { return "DCBlockingFilter"; }

private:
    void updateCoefficients() noexcept;
    void setNumActiveFilters (int count) noexcept;

    bool enabled = true;
    double cutoffHz = 5.0;
    std::array<FirstOrderHighPass, maxChannels> filters;
    int numActiveFilters = 0;
    double sampleRate = 48000.0;
};

} // namespace dsp_core::audio_pipeline
