/*
 * Runs owned stages in the order they were added and combines their answers: latencies are summed,
 * names joined, and each name maps to the index it was added at.
 */
#include "engine/pipeline/AudioPipeline.h"

namespace dsp_core::audio_pipeline
{

void AudioPipeline::addStage (std::unique_ptr<AudioProcessingStage> stage, std::string name)
{
    // A null stage is dropped without using up an automatic name.
    if (stage == nullptr)
        return;

    // The first unnamed stage becomes "stage_0", the next "stage_1".
    if (name.empty())
        name = "stage_" + std::to_string (autoNameCounter++);

    // A repeated name points at the newest stage; the older one stays in the list but cannot be
    // found by name.
    stageIndexByName[name] = stages.size();
    stages.push_back (std::move (stage));
}

void AudioPipeline::prepareToPlay (double newSampleRate, int maxBlockSize)
{
    // Stored even when there are no stages.
    sampleRate = newSampleRate;
    blockSize = maxBlockSize;

    for (auto& stage : stages)
        stage->prepareToPlay (newSampleRate, maxBlockSize);
}

void AudioPipeline::process (juce::AudioBuffer<double>& buffer)
{
    // Each stage works on the output of the one before.
    for (auto& stage : stages)
        stage->process (buffer);
}

void AudioPipeline::reset()
{
    for (auto& stage : stages)
        stage->reset();
}

juce::String AudioPipeline::getName() const
{
    juce::String name ("Pipeline[");

    for (size_t i = 0; i < stages.size(); ++i)
    {
        if (i > 0)
            name << " -> ";

        name << stages[i]->getName();
    }

    return name + "]";
}

int AudioPipeline::getLatencyInSamples() const
{
    int latency = 0;

    // Stages run in series, so their latencies add: 32, 0 and 64 give 96.
    for (auto& stage : stages)
        latency += stage->getLatencyInSamples();

    return latency;
}

int AudioPipeline::getMaximumLatencyInSamples() const
{
    int latency = 0;

    for (auto& stage : stages)
        latency += stage->getMaximumLatencyInSamples();

    return latency;
}

int AudioPipeline::beginBlock()
{
    int latency = 0;

    // Every stage fixes its settings for the coming block, in order; the sum is the latency that
    // block will have.
    for (auto& stage : stages)
        latency += stage->beginBlock();

    return latency;
}

AudioProcessingStage* AudioPipeline::getStage (size_t index) const noexcept
{
    // An index past the end yields null.
    return index < stages.size() ? stages[index].get() : nullptr;
}

int AudioPipeline::getStageIndex (const std::string& name) const
{
    const auto found = stageIndexByName.find (name);
    return found != stageIndexByName.end() ? static_cast<int> (found->second) : -1;
}

void addStageById (AudioPipeline& pipeline, std::unique_ptr<AudioProcessingStage> stage, StageId id)
{
    pipeline.addStage (std::move (stage), getStageName (id));
}

} // namespace dsp_core::audio_pipeline
