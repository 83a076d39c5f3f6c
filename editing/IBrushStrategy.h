#pragma once

#include "editing/BrushParameters.h"
#include "editing/BrushSample.h"

#include <functional>
#include <optional>
#include <vector>

namespace transfer_function_editor::Services
{

/**
    A brush: given the index under the pointer, the target value and read access to the table, it
    returns the samples to write. One stroke runs beginStroke, then advanceStroke and apply per paint
    step, and tick from the drawing mode's timer for continuous brushes. Message thread only.
*/
class IBrushStrategy
{
public:
    using SampleReader = std::function<double (int)>;

    virtual ~IBrushStrategy() = default;

    /** The samples to write around centerIndex, in increasing index order; never the protected index or beyond it. */
    virtual std::vector<BrushSample> apply (int centerIndex,
                                            double targetValue,
                                            const SampleReader& sampleAt,
                                            const BrushParameters& params,
                                            int tableSize,
                                            std::optional<int> protectedIndex) = 0;

    /** True when successive drag positions are joined by a straight segment instead of the kernel. */
    virtual bool usesLineInterpolation() const = 0;

    virtual void beginStroke() = 0;
    virtual void advanceStroke() = 0;

    /** True when the brush keeps working while the pointer rests (the drawing mode then ticks it). */
    virtual bool isContinuous() const = 0;
    virtual void tick (double seconds) = 0;
    virtual void resetCache() = 0;
};

} // namespace transfer_function_editor::Services
