#pragma once

#include "editing/NoiseBrushStrategy.h"

namespace transfer_function_editor::Services
{

/** The spray brush: a sine whose frequency wanders with gradient noise, zero in phase at the table's centre. */
class SprayBrushStrategy final : public NoiseBrushStrategy
{
public:
    SprayBrushStrategy();

    std::vector<double> generateNoise (int firstIndex, int lastIndex, const BrushParameters& params, int tableSize) const override;
};

} // namespace transfer_function_editor::Services
