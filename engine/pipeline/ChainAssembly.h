#pragma once

#include "engine/pipeline/AudioInputRingBuffer.h"
#include "engine/pipeline/AudioPipeline.h"
#include "engine/pipeline/DCBlockingFilter.h"
#include "engine/pipeline/DryWetMixStage.h"
#include "engine/pipeline/GainStage.h"
#include "engine/pipeline/OversamplingWrapper.h"
#include "engine/pipeline/SoftClippingStage.h"
#include "engine/pipeline/WaveshapingStage.h"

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
