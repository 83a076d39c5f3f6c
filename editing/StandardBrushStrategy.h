#pragma once

#include "editing/IBrushStrategy.h"

namespace transfer_function_editor::Services
{

/** The standard brush: blends the table towards the target under a falloff kernel; drags draw straight segments. */
class StandardBrushStrategy final : public IBrushStrategy
{
public:
    std::vector<BrushSample> apply (int centerIndex,
                                    double targetValue,
                                    const SampleReader& sampleAt,
                                    const BrushParameters& params,
                                    int tableSize,
                                    std::optional<int> protectedIndex) override;

    bool usesLineInterpolation() const override { return true; }
    void beginStroke() override {}
    void advanceStroke() override {}
    bool isContinuous() const override { return false; }
    void tick (double) override {}
    void resetCache() override {}

    /** The kernel weight at distance d for a falloff shape; nullopt for an unknown shape. */
    static std::optional<double> falloffWeight (int falloff, int distance, int radius, double sigma) noexcept;
};

} // namespace transfer_function_editor::Services
