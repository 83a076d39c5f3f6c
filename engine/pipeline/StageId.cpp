/*
 * Turns a stage id into the name under which the chain registers and looks up that stage.
 */
#include "engine/pipeline/StageId.h"

namespace dsp_core::audio_pipeline
{

std::string getStageName (StageId id)
{
    switch (id)
    {
        case StageId::inputGain:
            return "inputGain";
        case StageId::audioInputWriter:
            return "audioInputWriter";
        case StageId::softClip:
            return "softClip";
        case StageId::waveshaper:
            return "waveshaper";
        case StageId::dcBlock:
            return "dcBlock";
        case StageId::outputGain:
            return "outputGain";
    }

    // Only a value outside the six enumerators, such as one cast from an integer, reaches this
    // empty name.
    return {};
}

} // namespace dsp_core::audio_pipeline
