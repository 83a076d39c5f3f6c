/*
 * Runs an inner stage at a selectable multiple of the host rate. The constructor builds all five
 * oversamplers, for factors 1 to 16, and records their latencies. prepareToPlay sizes them for the
 * host block and prepares the inner stage at the current factor's rate and block size.
 * setFactorIndex prepares the inner stage for a new factor before publishing the index through an
 * atomic. beginBlock latches the index once per block and returns the combined latency, and
 * process uses that factor for every piece of the block.
 */
#include "engine/pipeline/OversamplingWrapper.h"

#include "engine/NumericGuards.h"

namespace dsp_core::audio_pipeline
{

OversamplingWrapper::OversamplingWrapper (std::unique_ptr<AudioProcessingStage> innerStage, int initialFactorIndex)
    : inner (std::move (innerStage))
    , factorIndex (juce::jlimit (0, numFactors - 1, initialFactorIndex))
{
    jassert (inner != nullptr);

    for (size_t k = 0; k < oversamplers.size(); ++k)
    {
        // Stage count k gives factor 2^k, so k = 0 is the 1x case. The filters use maximum quality
        // and are not forced to whole-sample latency, which is why the stored latency is
        // truncated.
        oversamplers[k] = std::make_unique<juce::dsp::Oversampling<double>> (
            static_cast<size_t> (maxChannels),
            k,
            juce::dsp::Oversampling<double>::filterHalfBandPolyphaseIIR,
            true,
            false);
        oversamplerLatencies[k] = static_cast<int> (oversamplers[k]->getLatencyInSamples());
    }
}

void OversamplingWrapper::setFactorIndex (int index)
{
    index = juce::jlimit (0, numFactors - 1, index);

    // Choosing the same factor again skips the inner re-prepare.
    if (factorIndex.load (std::memory_order_acquire) == index)
        return;

    // The inner stage is ready for the new rate before the audio thread can pick the factor up.
    const int factor = 1 << index;
    // For example, at 48 kHz with a block of 512, index 2 prepares the inner stage at 192 kHz with
    // 2048 samples.
    inner->prepareToPlay (factor * sampleRate, factor * blockSize);

    // The release store pairs with the acquire load in beginBlock, so a block that sees the new
    // index also sees the inner stage prepared for it.
    factorIndex.store (index, std::memory_order_release);
}

void OversamplingWrapper::prepareToPlay (double newSampleRate, int maxBlockSize)
{
    sampleRate = newSampleRate;
    blockSize = juce::jmax (1, maxBlockSize);

    for (auto& oversampler : oversamplers)
    {
        oversampler->initProcessing (static_cast<size_t> (blockSize));
        oversampler->reset();
    }

    prepared = true;

    const int factor = 1 << factorIndex.load (std::memory_order_acquire);
    inner->prepareToPlay (factor * sampleRate, factor * blockSize);
}

int OversamplingWrapper::beginBlock()
{
    const int index = factorIndex.load (std::memory_order_acquire);

    // A newly chosen oversampler starts clean: its filters may still hold audio from its last use.
    if (index != blockFactorIndex)
        oversamplers[static_cast<size_t> (index)]->reset();

    blockFactorIndex = index;
    blockStarted = true;
    // The inner latency is counted at the oversampled rate and is converted here to host-rate
    // samples.
    return getLatencyForFactor (blockFactorIndex, inner->beginBlock());
}

void OversamplingWrapper::process (juce::AudioBuffer<double>& buffer)
{
    // A process without a preceding beginBlock latches the factor itself. Clearing the flag makes
    // the next block latch again.
    if (! blockStarted)
        beginBlock();

    blockStarted = false;

    if (! prepared)
    {
        inner->process (buffer);
        return;
    }

    // The oversamplers are built for two channels; further channels pass untouched.
    const int numChannels = juce::jmin (buffer.getNumChannels(), maxChannels);
    const int numSamples = buffer.getNumSamples();

    if (numChannels == 0 || numSamples == 0)
        return;

    // Longer blocks than prepared go through in prepared-size pieces.
    for (int start = 0; start < numSamples; start += blockSize)
    {
        // The first piece uses the inner block begun by beginBlock; each later piece begins one of
        // its own.
        if (start > 0)
            inner->beginBlock();

        const int length = juce::jmin (blockSize, numSamples - start);

        // The 1x oversampler only copies in and out and keeps no state: run the inner stage in place.
        if (blockFactorIndex == 0)
        {
            juce::AudioBuffer<double> piece (buffer.getArrayOfWritePointers(), numChannels, start, length);
            inner->process (piece);
            continue;
        }

        juce::dsp::AudioBlock<double> block (buffer.getArrayOfWritePointers(),
                                             static_cast<size_t> (numChannels),
                                             static_cast<size_t> (start),
                                             static_cast<size_t> (length));
        processChunk (block, blockFactorIndex);
    }
}

void OversamplingWrapper::processChunk (juce::dsp::AudioBlock<double>& block, int index)
{
    auto& oversampler = *oversamplers[static_cast<size_t> (index)];
    const auto numChannels = block.getNumChannels();
    const int numSamples = static_cast<int> (block.getNumSamples());

    bool nonFinite = false;

    // Both the input and, after downsampling, the output are checked, so non-finite samples from
    // either side trigger the reset.
    for (size_t c = 0; c < numChannels; ++c)
        nonFinite = nonFinite || containsNonFinite (block.getChannelPointer (c), numSamples);

    auto upsampled = oversampler.processSamplesUp (block);

    for (size_t c = 0; c < numChannels; ++c)
        channelPointers[c] = upsampled.getChannelPointer (c);

    juce::AudioBuffer<double> upsampledBuffer (channelPointers.data(),
                                               static_cast<int> (numChannels),
                                               static_cast<int> (upsampled.getNumSamples()));
    inner->process (upsampledBuffer);

    // The downsampled result is written back into block, that is, into the caller's buffer.
    oversampler.processSamplesDown (block);

    for (size_t c = 0; c < numChannels; ++c)
        nonFinite = nonFinite || containsNonFinite (block.getChannelPointer (c), numSamples);

    // A NaN or infinity would stay in the filters for good: start them afresh.
    if (nonFinite)
        oversampler.reset();
}

void OversamplingWrapper::reset()
{
    for (auto& oversampler : oversamplers)
        oversampler->reset();

    inner->reset();
}

juce::String OversamplingWrapper::getName() const
{
    return juce::String (1 << getFactorIndex()) + "x(" + inner->getName() + ")";
}

int OversamplingWrapper::getLatencyForFactor (int index, int innerLatency) const noexcept
{
    // For example, at index 2 an inner latency of 10 becomes 10 / 4 = 2, plus the oversampler's
    // latency; integer division drops the remainder.
    return innerLatency / (1 << index) + oversamplerLatencies[static_cast<size_t> (index)];
}

int OversamplingWrapper::getLatencyInSamples() const
{
    return getLatencyForFactor (getFactorIndex(), inner->getLatencyInSamples());
}

int OversamplingWrapper::getMaximumLatencyInSamples() const
{
    int latency = 0;

    // Taking the largest value over every factor lets a dry/wet stage size its delay for whichever
    // factor is chosen later.
    for (int k = 0; k < numFactors; ++k)
        latency = juce::jmax (latency, getLatencyForFactor (k, inner->getMaximumLatencyInSamples()));

    return latency;
}

} // namespace dsp_core::audio_pipeline
