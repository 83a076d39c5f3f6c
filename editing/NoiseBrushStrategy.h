#pragma once

#include "editing/IBrushStrategy.h"

#include <random>

namespace transfer_function_editor::Services
{

/**
    Base of the noise brushes: adds a noise pattern, made once per stroke for the whole table, whose
    amplitude grows with each paint step. The pattern and its sign stay fixed for the stroke and
    change with the next one. Ignores the target value.
*/
class NoiseBrushStrategy : public IBrushStrategy
{
public:
    std::vector<BrushSample> apply (int centerIndex,
                                    double targetValue,
                                    const SampleReader& sampleAt,
                                    const BrushParameters& params,
                                    int tableSize,
                                    std::optional<int> protectedIndex) override;

    bool usesLineInterpolation() const override { return false; }
    void beginStroke() override;
    void advanceStroke() override;
    bool isContinuous() const override { return false; }
    void tick (double) override {}
    void resetCache() override {}

    /** Starts the brush over as if it had been made with an engine seeded so: the strokes that follow repeat from run to run. */
    void reseed (uint32_t engineSeed);

    /** The pattern for indices firstIndex..lastIndex of a table of tableSize, scaled by the parameters' amplitude. */
    virtual std::vector<double> generateNoise (int firstIndex, int lastIndex, const BrushParameters& params, int tableSize) const = 0;

protected:
    explicit NoiseBrushStrategy (double amplitudeScale);

    /** Moves the zero crossing nearest the centre onto the centre index and zeroes it; only for a whole-table buffer. */
    static void centreOnZeroCrossing (std::vector<double>& buffer, int tableSize);

    /** 100 / radius in floating point, the patterns' spatial factor; radii below 1 count as 1. */
    static double radiusRatio (int radius) noexcept;

    int32_t getSeed() const noexcept { return seed; }
    int32_t getSign() const noexcept { return sign; }

private:
    std::mt19937 engine;
    int32_t seed;
    int32_t sign = 1;
    double amplitude = 0.0;
    double rate = 0.0;
    double amplitudeScale;
    std::vector<double> noiseBuffer;
    int32_t cachedTableSize = 0;
};

} // namespace transfer_function_editor::Services
