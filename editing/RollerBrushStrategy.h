#pragma once

#include "editing/IBrushStrategy.h"

namespace transfer_function_editor::Services
{

/**
    The roller: pulls the table towards its moving average, harder with each paint step and timer tick
    of a stroke; the pull fades out towards both table ends. Ignores the target value.
*/
class RollerBrushStrategy final : public IBrushStrategy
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
    bool isContinuous() const override { return true; }
    void tick (double seconds) override;
    void resetCache() override;

private:
    void rebuildCache (const SampleReader& sampleAt, int radius, int tableSize);

    double intensity = 0.0;
    double rampStep = 0.0;
    std::vector<double> smoothedCache;
    int cachedTableSize = 0;
};

} // namespace transfer_function_editor::Services
