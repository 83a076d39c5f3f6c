/*
 * Collects stages into an inner pipeline and keeps a name-keyed map of non-owning pointers to
 * them. build moves the pipeline into a dry/wet stage at mix 1 and hands that stage and the map to
 * the caller. After build the pipeline pointer is null, so later adds and builds do nothing.
 */
#include "engine/pipeline/PipelineBuilder.h"

#include "engine/pipeline/GainStage.h"

namespace dsp_core::audio_pipeline
{

AudioProcessingStage* PipelineBuilder::BuildResult::findStage (const std::string& name) const
{
    const auto found = registry.find (name);
    return found != registry.end() ? found->second : nullptr;
}

PipelineBuilder::PipelineBuilder()
    : pipeline (std::make_unique<AudioPipeline>())
{
}

PipelineBuilder& PipelineBuilder::addGainStage (StageId id)
{
    return addStage (id, std::make_unique<GainStage>());
}

PipelineBuilder& PipelineBuilder::addStage (StageId id, std::unique_ptr<AudioProcessingStage> stage)
{
    if (pipeline == nullptr || stage == nullptr)
        return *this;

    // The raw pointer is taken before the move, since stage is empty afterwards.
    auto* added = stage.get();
    addStageById (*pipeline, std::move (stage), id);
    registerStage (id, added);
    return *this;
}

void PipelineBuilder::registerStage (StageId id, AudioProcessingStage* stage)
{
    // The map keeps only the last stage registered under a given name.
    registry[getStageName (id)] = stage;
}

PipelineBuilder::BuildResult PipelineBuilder::build()
{
    BuildResult result;

    if (pipeline == nullptr)
        return result;

    auto dryWet = std::make_unique<DryWetMixStage> (std::move (pipeline));
    dryWet->setMix (1.0);
    dryWetStage = dryWet.get();

    result.dryWetStage = dryWetStage;
    // The registry moves into the result, so the builder's own map is left empty.
    result.registry = std::move (registry);
    result.builtStage = std::move (dryWet);
    return result;
}

} // namespace dsp_core::audio_pipeline
