/*
 * Removes DC from up to eight channels with a bank of first-order high-passes that share one set
 * of coefficients. prepareToPlay stores the rate, puts two filters in use and computes the
 * coefficients. process then matches the number of filters in use to the block's channels, runs
 * them two at a time plus any one left over, and cleans each used filter's memory afterwards.
 */
#include "engine/pipeline/DCBlockingFilter.h"

namespace dsp_core::audio_pipeline
{

DCBlockingFilter::DCBlockingFilter() noexcept
{
    // Uses the default 48 kHz rate, so the filters have coefficients even before any prepare.
    updateCoefficients();
}

void DCBlockingFilter::updateCoefficients() noexcept
{
    // A rate too low for the cut-off keeps the coefficients it had.
    if (! (sampleRate > 2.0 * cutoffHz))
        return;

    for (auto& filter : filters)
        filter.setCutoff (sampleRate, cutoffHz);
}

void DCBlockingFilter::setNumActiveFilters (int count) noexcept
{
    // Filters that come into use start from silence; the others keep their state.
    for (int i = numActiveFilters; i < count; ++i)
        filters[static_cast<size_t> (i)].reset();

    numActiveFilters = count;
}

void DCBlockingFilter::prepareToPlay (double newSampleRate, int maxBlockSize)
{
    juce::ignoreUnused (maxBlockSize);
    sampleRate = newSampleRate;
    setNumActiveFilters (2);
    updateCoefficients();
}

void DCBlockingFilter::process (juce::AudioBuffer<double>& buffer)
{
    const int numChannels = juce::jmin (buffer.getNumChannels(), maxChannels);

    // The count is updated even when the stage is disabled, so enabling it later finds the newly
    // used filters cleared.
    if (numChannels != numActiveFilters)
        setNumActiveFilters (numChannels);

    if (! enabled)
        return;

    const int numSamples = buffer.getNumSamples();
    int channel = 0;

    // With 5 channels, channels 0-1 and 2-3 run as pairs and channel 4 runs alone below.
    for (; channel + 1 < numChannels; channel += 2)
        FirstOrderHighPass::processPair (filters[static_cast<size_t> (channel)],
                                         buffer.getWritePointer (channel),
                                         filters[static_cast<size_t> (channel + 1)],
                                         buffer.getWritePointer (channel + 1),
                                         numSamples);

    if (channel < numChannels)
        filters[static_cast<size_t> (channel)].process (buffer.getWritePointer (channel), numSamples);

    for (int c = 0; c < numChannels; ++c)
        filters[static_cast<size_t> (c)].sanitiseState();
}

void DCBlockingFilter::reset()
{
    for (auto& filter : filters)
        filter.reset();
}

} // namespace dsp_core::audio_pipeline
