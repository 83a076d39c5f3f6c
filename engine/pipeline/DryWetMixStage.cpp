/*
 * Blends the inner chain's output with a copy of its unprocessed input. prepareToPlay sizes a dry
 * buffer to the block. When the inner stage reports any latency, it also sizes a circular delay
 * line of block size plus maximum latency. Each chunk is written into that line and read back the
 * current latency behind, so dry and wet line up before they are summed with weights mix and 1 -
 * mix. Blocks longer than prepared are split into prepared-size chunks, and each chunk first calls
 * the inner stage's beginBlock.
 */
#include "engine/pipeline/DryWetMixStage.h"

namespace dsp_core::audio_pipeline
{

DryWetMixStage::DryWetMixStage (std::unique_ptr<AudioProcessingStage> innerStage)
    : inner (std::move (innerStage))
{
    jassert (inner != nullptr);
}

void DryWetMixStage::prepareToPlay (double sampleRate, int maxBlockSize)
{
    // A zero or negative size becomes 1, so preparedBlockSize is never 0 after a prepare and
    // process takes the mixing path.
    maxBlockSize = juce::jmax (1, maxBlockSize);

    if (dryBuffer.getNumChannels() != maxChannels || dryBuffer.getNumSamples() != maxBlockSize)
    {
        dryBuffer.setSize (maxChannels, maxBlockSize);
        dryBuffer.clear();
    }

    inner->prepareToPlay (sampleRate, maxBlockSize);

    const int maxLatency = juce::jmax (0, inner->getMaximumLatencyInSamples());

    if (maxLatency > 0)
    {
        // For example, a block of 512 and a maximum latency of 40 give a line of 552 frames.
        const int length = maxBlockSize + maxLatency;

        if (delayBuffer.getNumChannels() != maxChannels || delayBuffer.getNumSamples() != length)
        {
            delayBuffer.setSize (maxChannels, length);
            delayBuffer.clear();
        }
    }
    else
    {
        // With no possible latency, takeDrySignal copies the input straight into the dry buffer.
        delayBuffer.setSize (0, 0);
    }

    delayWritePosition = 0;
    preparedBlockSize = maxBlockSize;
}

void DryWetMixStage::process (juce::AudioBuffer<double>& buffer)
{
    const int numSamples = buffer.getNumSamples();

    if (preparedBlockSize == 0)
    {
        // Not prepared: there is nowhere to keep the dry signal.
        inner->process (buffer);
        return;
    }

    if (numSamples <= preparedBlockSize)
    {
        processChunk (buffer);
        return;
    }

    // Longer blocks than prepared go through in prepared-size pieces.
    for (int start = 0; start < numSamples; start += preparedBlockSize)
    {
        // A view into the same channel memory starting at start, with no copy. For example, 1200
        // samples with a prepared size of 512 go through as 512, 512 and 176.
        juce::AudioBuffer<double> chunk (buffer.getArrayOfWritePointers(),
                                         buffer.getNumChannels(),
                                         start,
                                         juce::jmin (preparedBlockSize, numSamples - start));
        processChunk (chunk);
    }
}

void DryWetMixStage::processChunk (juce::AudioBuffer<double>& buffer)
{
    // Fixes the chain's settings for this block, so the dry delay and the wet path agree.
    const int latency = inner->beginBlock();

    // Fully wet needs no dry signal, but the delay line keeps its history for a later mix change.
    const bool fullyWet = mix == 1.0;
    // Must come before inner->process, which overwrites the buffer in place and so destroys the
    // dry input.
    takeDrySignal (buffer, latency, ! fullyWet);
    inner->process (buffer);

    if (fullyWet)
        return;

    // Channels beyond eight are left fully wet.
    const int numChannels = juce::jmin (buffer.getNumChannels(), maxChannels);
    const int numSamples = buffer.getNumSamples();

    for (int c = 0; c < numChannels; ++c)
    {
        auto* out = buffer.getWritePointer (c);
        // Computes out = wet * mix + dry * (1 - mix). For example, mix 0.25, wet 0.8 and dry 0.4
        // give 0.2 + 0.3 = 0.5.
        juce::FloatVectorOperations::multiply (out, mix, numSamples);
        juce::FloatVectorOperations::addWithMultiply (out, dryBuffer.getReadPointer (c), 1.0 - mix, numSamples);
    }
}

void DryWetMixStage::takeDrySignal (const juce::AudioBuffer<double>& buffer, int latency, bool readDry)
{
    const int numChannels = juce::jmin (buffer.getNumChannels(), maxChannels);
    const int numSamples = buffer.getNumSamples();
    const int length = delayBuffer.getNumSamples();

    if (length == 0)
    {
        if (! readDry)
            return;

        for (int c = 0; c < numChannels; ++c)
        {
            // A buffer flagged as cleared may hold stale data, so the dry copy is zeroed
            // explicitly instead.
            if (buffer.hasBeenCleared())
                dryBuffer.clear (c, 0, numSamples);
            else
                dryBuffer.copyFrom (c, 0, buffer, c, 0, numSamples);
        }

        return;
    }

    // The line holds the block plus the largest latency, so the read never leaves it.
    latency = juce::jlimit (0, length - numSamples, latency);
    // For example, with length 552, write position 500, latency 40 and 100 samples: the read
    // starts at 460. The write covers 500..551 (52 samples) and then 0..47. The read covers
    // 460..551 (92 samples) and then 0..7, which is 40 older samples followed by 60 new ones.
    const int readPosition = (delayWritePosition - latency + length) % length;
    const int firstWrite = juce::jmin (numSamples, length - delayWritePosition);
    const int firstRead = juce::jmin (numSamples, length - readPosition);

    for (int c = 0; c < numChannels; ++c)
    {
        const auto* in = buffer.getReadPointer (c);
        auto* line = delayBuffer.getWritePointer (c);
        auto* dry = dryBuffer.getWritePointer (c);

        juce::FloatVectorOperations::copy (line + delayWritePosition, in, firstWrite);
        juce::FloatVectorOperations::copy (line, in + firstWrite, numSamples - firstWrite);

        if (! readDry)
            continue;

        juce::FloatVectorOperations::copy (dry, line + readPosition, firstRead);
        juce::FloatVectorOperations::copy (dry + firstRead, line, numSamples - firstRead);
    }

    // Continuing that example, (500 + 100) % 552 = 48.
    delayWritePosition = (delayWritePosition + numSamples) % length;
}

void DryWetMixStage::reset()
{
    inner->reset();
    dryBuffer.clear();
    delayBuffer.clear();
    delayWritePosition = 0;
}

juce::String DryWetMixStage::getName() const
{
    return "DryWetMix(" + inner->getName() + ")";
}

int DryWetMixStage::getLatencyInSamples() const
{
    // The dry delay only follows the chain's latency and adds none of its own.
    return inner->getLatencyInSamples();
}

int DryWetMixStage::getMaximumLatencyInSamples() const
{
    return inner->getMaximumLatencyInSamples();
}

} // namespace dsp_core::audio_pipeline
