#pragma once

#include "engine/pipeline/AudioPipeline.h"
#include "engine/pipeline/DryWetMixStage.h"
#include "engine/pipeline/StageId.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace dsp_core::audio_pipeline
{

/**
    Assembles the inner chain stage by stage, registering each under its id, and wraps it in a
    dry/wet stage. Used once, on the thread that builds the chain.
*/
class PipelineBuilder
{
public:
    /** What build() leaves behind: the built stage and non-owning lookups into it. */
    class BuildResult
    {
    public:
        /** The registered stage of that id as a T, or null when absent or of another type. */
        template <typename T>
        T* getStage (StageId id) const
        {
            return dynamic_cast<T*> (findStage (getStageName (id)));
        }

        /** The registered stage of that name, or null. */
        AudioProcessingStage* findStage (const std::string& name) const;

        /** The dry/wet stage that owns the inner chain; owned by builtStage. */
        DryWetMixStage* dryWetStage = nullptr;

        std::unique_ptr<AudioProcessingStage> builtStage;

    private:
        friend class PipelineBuilder;
        std::unordered_map<std::string, AudioProcessingStage*> registry;
    };

    PipelineBuilder();

    PipelineBuilder& addGainStage (StageId id);

    /** Adds a stage to the inner pipeline under the id's name and registers it. */
    PipelineBuilder& addStage (StageId id, std::unique_ptr<AudioProcessingStage> stage);

    void registerStage (StageId id, AudioProcessingStage* stage);

    /** Wraps the inner pipeline in a dry/wet stage with mix 1. The builder is spent afterwards. */
    BuildResult build();

private:
    std::unique_ptr<AudioPipeline> pipeline;
    std::unordered_map<std::string, AudioProcessingStage*> registry;
    DryWetMixStage* dryWetStage = nullptr;
};

} // namespace dsp_core::audio_pipeline
