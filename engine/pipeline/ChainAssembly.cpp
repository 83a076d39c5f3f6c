/*
 * Builds the fixed chain of input gain, input meter tap, soft clip, oversampled waveshaper, DC
 * blocker and output gain through PipelineBuilder, appends the result to the given pipeline as a
 * single stage, and returns raw pointers to the stages that the caller controls. Those pointers
 * stay valid as long as the pipeline owns the built stage.
 */
#include "engine/pipeline/ChainAssembly.h"

#include "engine/pipeline/AudioInputWriter.h"
#include "engine/pipeline/PipelineBuilder.h"

namespace dsp_core::audio_pipeline
{

ChainAssembly ChainAssembly::assemble (AudioPipeline& pipeline,
                                       std::unique_ptr<WaveshapingStage> waveshaper,
                                       AudioInputRingBuffer& inputRing)
{
    // A null waveshaper is replaced by one built with no engine, so the chain always has all its
    // stages.
    if (waveshaper == nullptr)
        waveshaper = std::make_unique<WaveshapingStage> (nullptr, nullptr);

    PipelineBuilder builder;
    builder.addGainStage (StageId::inputGain)
        .addStage (StageId::audioInputWriter, std::make_unique<AudioInputWriter> (&inputRing))
        .addStage (StageId::softClip, std::make_unique<SoftClippingStage>())
        .addStage (StageId::waveshaper, std::make_unique<OversamplingWrapper> (std::move (waveshaper), 0))
        .addStage (StageId::dcBlock, std::make_unique<DCBlockingFilter>())
        .addGainStage (StageId::outputGain);

    auto result = builder.build();

    ChainAssembly chain;
    chain.inputGainStage = result.getStage<GainStage> (StageId::inputGain);
    chain.outputGainStage = result.getStage<GainStage> (StageId::outputGain);
    // The stage stored under the waveshaper id is the oversampling wrapper; both lookups give null
    // if the stage is not of the cast type.
    chain.oversamplingWrapper = dynamic_cast<OversamplingWrapper*> (result.findStage (getStageName (StageId::waveshaper)));
    chain.dcBlockingFilter = dynamic_cast<DCBlockingFilter*> (result.findStage (getStageName (StageId::dcBlock)));
    chain.softClippingStage = result.getStage<SoftClippingStage> (StageId::softClip);
    chain.dryWetStage = result.dryWetStage;

    // Moving the built stage after the pointers were taken does not move the stages they point to;
    // with no name given it gets an automatic one.
    pipeline.addStage (std::move (result.builtStage));
    return chain;
}

ChainAssembly ChainAssembly::assemble (AudioPipeline& pipeline,
                                       TransferFunctionEngine& engine,
                                       AudioInputRingBuffer& inputRing)
{
    // Builds a waveshaper bound to the engine and assembles around it.
    return assemble (pipeline, std::make_unique<WaveshapingStage> (&engine, nullptr), inputRing);
}

} // namespace dsp_core::audio_pipeline
