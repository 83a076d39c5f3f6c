#pragma once

#include "engine/pipeline/AudioProcessingStage.h"

namespace dsp_core::audio_pipeline
{

/**
    Leaves samples up to the threshold alone and bends larger ones along a quarter sine onto +-1.
    Audio thread.
*/
class SoftClippingStage : public AudioProcessingStage
{
public:
    SoftClippingStage() noexcept;

    void setEnabled (bool shouldBeEnabled) noexcept { enabled = shouldBeEnabled; }
    bool isEnabled() const noexcept { return enabled; }

    /** The clipped value of one sample. */
    double clipSample (double x) const noexcept;

    void process (juce::AudioBuffer<double>& buffer) override;
    juce::String getName() const override { return "SoftClipping"; }

private:
    bool enabled = true;
    double threshold = 0.95;
    double kneeEnd;
    double kneeHeight;
    double kneeWidth;
    double inverseKneeWidth;
};

} // namespace dsp_core::audio_pipeline
