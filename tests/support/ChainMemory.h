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

/** The largest difference between two renders; infinite when their lengths differ. */
template <typename Sample>
double largestDifference (const std::vector<Sample>& a, const std::vector<Sample>& b)
{
    if (a.size() != b.size())
        return std::numeric_limits<double>::infinity();

    double largest = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        largest = std::max (largest, std::abs (static_cast<double> (a[i]) - static_cast<double> (b[i])));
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

} // namespace test_support
