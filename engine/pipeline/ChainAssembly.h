#pragma once

#include "AudioInputRingBuffer.h"
#include "AudioPipeline.h"
#include "DCBlockingFilter.h"
#include "DryWetMixStage.h"
#include "GainStage.h"
#include "OversamplingWrapper.h"
#include "SoftClippingStage.h"
#include "WaveshapingStage.h"

#include <memory>

namespace dsp_core::audio_pipeline
{

/**
    Builds the plug-in's effect chain into a pipeline and keeps the stages the processor drives
    every block: dry/wet around input gain, input-meter tap, soft clip, oversampled waveshaper,
    DC blocker and output gain. Runs once, before any prepare.
*/
struct ChainAssembly
{
    GainStage* inputGainStage = nullptr;
    GainStage* outputGainStage = nullptr;
    OversamplingWrapper* oversamplingWrapper = nullptr;
    DCBlockingFilter* dcBlockingFilter = nullptr;
    SoftClippingStage* softClippingStage = nullptr;
    DryWetMixStage* dryWetStage = nullptr;

    /**
        Adds the chain to `pipeline` as one unnamed stage, with the waveshaper inside a 1x
        oversampling wrapper and the input tap writing into `inputRing`.
    */
    static ChainAssembly assemble (AudioPipeline& pipeline,
                                   std::unique_ptr<WaveshapingStage> waveshaper,
                                   AudioInputRingBuffer& inputRing);

    /** The processor's chain: the waveshaper reads the engine's lookup tables. */
    static ChainAssembly assemble (AudioPipeline& pipeline,
                                   TransferFunctionEngine& engine,
                                   AudioInputRingBuffer& inputRing);
};

} // namespace dsp_core::audio_pipeline
