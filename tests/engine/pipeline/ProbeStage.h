/*
 * An AudioProcessingStage for tests. It stores the rate and block size of the last prepareToPlay
 * and counts prepares and resets. It records each processed block's sample and channel counts. It
 * calls optional hooks so a test can read state during prepare or change the audio in process.
 */
#pragma once

#include "engine/pipeline/AudioProcessingStage.h"

#include <functional>
#include <vector>

namespace pipeline_test
{

/** A stage that records what it is given and optionally runs a function on each block. */
class ProbeStage : public dsp_core::audio_pipeline::AudioProcessingStage
{
public:
    explicit ProbeStage (juce::String stageName = "Probe", int stageLatency = 0)
        : name (std::move (stageName)), latency (stageLatency)
    {
        // Reserving ahead means process never reallocates; recording stops once this capacity is
        // filled.
        blockSizes.reserve (4096);
        channelCounts.reserve (4096);
    }

    void prepareToPlay (double sampleRate, int maxBlockSize) override
    {
        preparedRate = sampleRate;
        preparedBlockSize = maxBlockSize;
        ++prepareCount;

        // The hook runs after the fields are updated, so it sees the new rate and block size.
        if (onPrepare)
            onPrepare();
    }

    void process (juce::AudioBuffer<double>& buffer) override
    {
        if (blockSizes.size() < blockSizes.capacity())
        {
            blockSizes.push_back (buffer.getNumSamples());
            channelCounts.push_back (buffer.getNumChannels());
        }

        if (onProcess)
            onProcess (buffer);
    }

    void reset() override { ++resetCount; }
    juce::String getName() const override { return name; }
    int getLatencyInSamples() const override { return latency; }

    juce::String name;
    int latency = 0;
    double preparedRate = 0.0;
    int preparedBlockSize = 0;
    int prepareCount = 0;
    int resetCount = 0;
    std::vector<int> blockSizes;
    std::vector<int> channelCounts;
    std::function<void (juce::AudioBuffer<double>&)> onProcess;
    std::function<void()> onPrepare;
};

} // namespace pipeline_test
