#pragma once

#include <string>

namespace dsp_core::audio_pipeline
{

/** The names under which the effect chain's stages are added and looked up. */
enum class StageId
{
    inputGain,
    audioInputWriter,
    softClip,
    waveshaper,
    dcBlock,
    outputGain
};

/** The registry name of a stage id, e.g. "inputGain". */
std::string getStageName (StageId id);

} // namespace dsp_core::audio_pipeline
