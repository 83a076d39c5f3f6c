#include "engine/LayeredTransferFunction.h"

#include <gtest/gtest.h>

#include <cmath>

using dsp_core::LayeredTransferFunction;

namespace
{
constexpr int tableSize = 16384;

TEST (LayeredTransferFunction, NewModelIsIdentityInHarmonicModeAndTanhInBaseMode)
{
    LayeredTransferFunction model (tableSize, -1.0, 1.0);

    for (int i = 0; i < tableSize; i += 97)
        EXPECT_NEAR (model.getCompositeValue (i), model.indexToX (i), 1e-12);

    EXPECT_NEAR (model.evaluateForMode (0.3, 1.0), 0.3, 1e-3);

    model.setRenderMode (LayeredTransferFunction::RenderMode::Base);
    EXPECT_EQ (model.getVersion(), 1u);
    for (int i = 0; i < tableSize; i += 97)
        EXPECT_NEAR (model.evaluateForMode (model.indexToX (i), 1.0), std::tanh (2.0 * model.indexToX (i)), 1e-12);
}
} // namespace
