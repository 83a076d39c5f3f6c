#pragma once

#include "editing/NoiseBrushStrategy.h"

namespace transfer_function_editor::Services
{

/** The smudge brush: uniform noise smoothed by a Gaussian, centred on a zero crossing. */
class SmudgeBrushStrategy final : public NoiseBrushStrategy
{
public:
    SmudgeBrushStrategy();

    std::vector<double> generateNoise (int firstIndex, int lastIndex, const BrushParameters& params, int tableSize) const override;
};

} // namespace transfer_function_editor::Services
