/*
 * Forwards each block to the input ring and each reset to the ring's discard request; with a null
 * ring both do nothing, and the buffer is never changed.
 */
#include "engine/pipeline/AudioInputWriter.h"

namespace dsp_core::audio_pipeline
{

void AudioInputWriter::process (juce::AudioBuffer<double>& buffer)
{
    if (ring != nullptr)
        ring->write (buffer);
}

void AudioInputWriter::reset()
{
    if (ring != nullptr)
        ring->requestReset();
}

} // namespace dsp_core::audio_pipeline
