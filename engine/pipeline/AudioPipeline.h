#pragma once

#include "engine/pipeline/AudioProcessingStage.h"
#include "engine/pipeline/StageId.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace dsp_core::audio_pipeline
{

/** An ordered list of owned stages run one after the other on the same buffer. */
class AudioPipeline : public AudioProcessingStage
{
public:
    AudioPipeline() = default;

    /** Appends a stage; an empty name becomes "stage_<n>" from a counter of unnamed stages. */
    void addStage (std::unique_ptr<AudioProcessingStage> stage, std::string name = {});

    void prepareToPlay (double newSampleRate, int maxBlockSize) override;
    void process (juce::AudioBuffer<double>& buffer) override;
    void reset() override;
    juce::String getName() const override;
    int getLatencyInSamples() const override;
    int getMaximumLatencyInSamples() const override;
    int beginBlock() override;

    size_t getNumStages() const noexcept { return stages.size(); }
    AudioProcessingStage* getStage (size_t index) const noexcept;

    /** The position a stage was added under, or -1 when no stage has that name. */
    int getStageIndex (const std::string& name) const;

    double getSampleRate() const noexcept { return sampleRate; }
    int getBlockSize() const noexcept { return blockSize; }

private:
    std::vector<std::unique_ptr<AudioProcessingStage>> stages;
    std::unordered_map<std::string, size_t> stageIndexByName;
    int autoNameCounter = 0;
    double sampleRate = 44100.0;
    int blockSize = 512;
};

/** Adds a stage to the pipeline under the name of its id. */
void addStageById (AudioPipeline& pipeline, std::unique_ptr<AudioProcessingStage> stage, StageId id);

} // namespace dsp_core::audio_pipeline
