#pragma once

#include "engine/LayeredTransferFunction.h"

#include <memory>

namespace test_support
{

constexpr int standardTableSize = 16384;

inline std::unique_ptr<dsp_core::LayeredTransferFunction> makeStandardModel()
{
    return std::make_unique<dsp_core::LayeredTransferFunction> (standardTableSize, -1.0, 1.0);
}

/** A standard model whose extrapolation mode was set the only way it can be: through a restored tree. */
inline std::unique_ptr<dsp_core::LayeredTransferFunction> makeModelWithExtrapolation (dsp_core::LayeredTransferFunction::ExtrapolationMode mode)
{
    auto model = makeStandardModel();
    auto tree = model->toValueTree();
    tree.setProperty ("extrapolationMode", static_cast<int> (mode), nullptr);
    model->fromValueTree (tree);
    return model;
}

} // namespace test_support
