#pragma once

#include "editing/NoiseBrushStrategy.h"

namespace transfer_function_editor::Services
{

/** The texture brush: multi-octave gradient noise, centred on a zero crossing. */
class TextureBrushStrategy final : public NoiseBrushStrategy
{
public:
    TextureBrushStrategy();

    std::vector<double> generateNoise (int firstIndex, int lastIndex, const BrushParameters& params, int tableSize) const override;
};

} // namespace transfer_function_editor::Services
