#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

// Signals and chain settings that show whether the audio chain carries memory from earlier blocks.
namespace test_support
{

/** Block `index` of signal `seed`: loud, lopsided sines (they leave DC behind a curve), different for every seed. */
template <typename Sample>
void fillLopsidedSignal (juce::AudioBuffer<Sample>& buffer, int seed, int index)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const double t = index * buffer.getNumSamples() + i;
            buffer.setSample (c, i, static_cast<Sample> (0.3 + 0.6 * std::sin ((0.011 + 0.004 * seed) * t + c) + 0.1 * std::sin (0.17 * t * (seed + 1))));
        }
}

/** The output of `blocks` blocks of signal `seed` through the processor, channel after channel. */
template <typename Sample, typename Processor>
std::vector<Sample> renderLopsidedSignal (Processor& processor, int seed, int blocks, int blockSize)
{
    std::vector<Sample> output;
    juce::AudioBuffer<Sample> buffer (2, blockSize);
    juce::MidiBuffer midi;

    for (int b = 0; b < blocks; ++b)
    {
        fillLopsidedSignal (buffer, seed, b);
        processor.processBlock (buffer, midi);
        for (int c = 0; c < 2; ++c)
            output.insert (output.end(), buffer.getReadPointer (c), buffer.getReadPointer (c) + blockSize);
    }

    return output;
}

/**
    The largest difference between two renders; infinite when their lengths differ. With a block
    size, only samples from `fromSample` of each channel on count (renders hold two channels a block).
*/
template <typename Sample>
double largestDifference (const std::vector<Sample>& a, const std::vector<Sample>& b, int blockSize = 1, int fromSample = 0)
{
    if (a.size() != b.size())
        return std::numeric_limits<double>::infinity();

    double largest = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
    {
        const auto block = static_cast<int> (i) / (2 * blockSize);
        if (block * blockSize + static_cast<int> (i) % blockSize >= fromSample)
            largest = std::max (largest, std::abs (static_cast<double> (a[i]) - static_cast<double> (b[i])));
    }
    return largest;
}

/** Switches and mix of a chain, and its oversampling index. */
struct ChainSetup
{
    const char* name;
    bool dcBlocking;
    float mixPercent;
    int oversampling;
};

/** Chains that remember: the DC filter's state, and the oversampler's and the dry delay's. */
inline const ChainSetup chainsWithMemory[] = {
    { "dcBlockingFullyWet1x", true, 100.0f, 0 },
    { "halfDry16x", false, 50.0f, 4 },
};

/** The two edges of a bypass: into it and out of it. */
enum class BypassEdge
{
    entering,
    leaving
};

/**
    The output of the last block of a sequence across one bypass edge, played block by block
    through `playBlock (buffer, bypassed)`; that last block is the one that tells.
    - entering: a loud bypassed block, silence, a click 2 samples before the end of a processed
      block, then a bypassed block of silence. Fully dry, it holds that click, delayed by the
      latency (at latency - 2), and nothing else.
    - leaving: two loud processed blocks, two bypassed blocks of silence, then a processed block of
      silence. Fully wet, it is silent.
*/
template <typename Sample, typename PlayBlock>
juce::AudioBuffer<Sample> playAcrossBypassEdge (BypassEdge edge, int blockSize, PlayBlock&& playBlock)
{
    enum class Input
    {
        loud,
        silence,
        clickNearTheEnd
    };

    struct Block
    {
        bool bypassed;
        Input input;
    };

    const std::vector<Block> entering { { true, Input::loud }, { false, Input::silence }, { false, Input::clickNearTheEnd }, { true, Input::silence } };
    const std::vector<Block> leaving { { false, Input::loud }, { false, Input::loud }, { true, Input::silence }, { true, Input::silence }, { false, Input::silence } };

    juce::AudioBuffer<Sample> buffer (2, blockSize);
    for (const auto& block : edge == BypassEdge::entering ? entering : leaving)
    {
        buffer.clear();
        if (block.input == Input::loud)
            fillLopsidedSignal (buffer, 3, 0);
        else if (block.input == Input::clickNearTheEnd)
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                buffer.setSample (c, blockSize - 2, Sample (1));

        playBlock (buffer, block.bypassed);
    }

    return buffer;
}

/** The largest magnitude of a buffer, over all its channels. */
template <typename Sample>
Sample peakOf (const juce::AudioBuffer<Sample>& buffer)
{
    Sample peak = 0;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        peak = std::max (peak, buffer.getMagnitude (c, 0, buffer.getNumSamples()));
    return peak;
}

} // namespace test_support
