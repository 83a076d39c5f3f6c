#include "editing/RollerBrushStrategy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using transfer_function_editor::BrushParameters;
using transfer_function_editor::BrushSample;
using transfer_function_editor::Services::RollerBrushStrategy;

namespace
{
constexpr int N = 16384;

/** The large roller: radius 400 (moving average over 241 samples), strength 1. */
BrushParameters largeRoller()
{
    BrushParameters params;
    params.radius = 400;
    params.strength = 1.0;
    return params;
}

double valueAt (const std::vector<BrushSample>& samples, int index)
{
    for (const auto& s : samples)
        if (s.index == index)
            return s.value;
    ADD_FAILURE() << "index " << index << " not painted";
    return 0.0;
}

/** A zero table with one sample at 1; returns how far one roller step pulls the spike, as a fraction of the full pull. */
class SpikeRig
{
public:
    explicit SpikeRig (int spikeIndex)
        : spike (spikeIndex)
    {
        roller.beginStroke();
    }

    std::vector<BrushSample> step()
    {
        roller.advanceStroke();
        return roller.apply (
            spike, 0.0, [this] (int k)
            { return k == spike ? 1.0 : 0.0; },
            largeRoller(),
            N,
            std::nullopt);
    }

    /** strength x intensity x edge, read back from the spike's new value (the moving average there is 1/241). */
    double pullFactor (const std::vector<BrushSample>& samples) const
    {
        return (1.0 - valueAt (samples, spike)) / (1.0 - 1.0 / 241.0);
    }

    RollerBrushStrategy roller;
    int spike;
};

TEST (RollerBrushStrategy, LeavesAStraightLineUnchanged)
{
    RollerBrushStrategy roller;
    const auto line = [] (int k)
    { return -0.6 + 1.2 * k / (N - 1.0); };

    roller.beginStroke();
    for (const int centre : { 5000, 150, N - 150 })
    {
        roller.advanceStroke();
        for (const auto& s : roller.apply (centre, 0.0, line, largeRoller(), N, std::nullopt))
            ASSERT_NEAR (s.value, line (s.index), 1e-12) << s.index;
    }
}

TEST (RollerBrushStrategy, FlattensASpike)
{
    SpikeRig rig (5000);
    const auto samples = rig.step();

    EXPECT_LT (valueAt (samples, 5000), 0.4);
    EXPECT_GT (valueAt (samples, 5001), 0.0);
    EXPECT_GT (valueAt (samples, 4999), 0.0);
}

TEST (RollerBrushStrategy, IntensityRampsPerStepAndPerTick)
{
    SpikeRig rig (5000);
    for (const double expected : { 0.65, 0.8, 0.95, 1.0, 1.0 })
        EXPECT_NEAR (rig.pullFactor (rig.step()), expected, 1e-12);

    rig.roller.beginStroke();
    EXPECT_NEAR (rig.pullFactor (rig.step()), 0.65, 1e-12);
    rig.roller.tick (0.05);
    rig.roller.tick (0.05);
    EXPECT_NEAR (rig.pullFactor (rig.step()), 0.86, 1e-12);
}

struct EdgeCase
{
    std::string name;
    int spike;
    double fade; // the fraction of the full pull left this close to a table end (half a radius: 200 samples)
};

void PrintTo (const EdgeCase& c, std::ostream* os) { *os << c.name; }

class RollerEdgeFade : public ::testing::TestWithParam<EdgeCase>
{
};

TEST_P (RollerEdgeFade, FadesLinearlyToZeroAtTheTableEnds)
{
    SpikeRig rig (GetParam().spike);
    EXPECT_NEAR (rig.pullFactor (rig.step()), 0.65 * GetParam().fade, 1e-12);
}

INSTANTIATE_TEST_SUITE_P (
    Ends,
    RollerEdgeFade,
    ::testing::Values (
        EdgeCase { "firstSample", 0, 0.0 },
        EdgeCase { "quarterIn", 50, 0.25 },
        EdgeCase { "halfIn", 100, 0.5 },
        EdgeCase { "fullyIn", 200, 1.0 },
        EdgeCase { "middle", 8000, 1.0 },
        EdgeCase { "quarterInFromTheEnd", N - 1 - 50, 0.25 },
        EdgeCase { "lastSample", N - 1, 0.0 }),
    [] (const auto& testInfo)
    { return testInfo.param.name; });
} // namespace
