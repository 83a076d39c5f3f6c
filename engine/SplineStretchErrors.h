#pragma once

#include "engine/SplineAnchor.h"
#include "engine/SplineFitter.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace dsp_core
{

/**
    The spline fitter's cache of the worst sample in each stretch between neighbouring anchors.
    After an insertion only the stretches whose bounding anchors changed (position or tangent)
    are measured again. Lives for one fit, on the fit's thread.
*/
class SplineStretchErrors
{
public:
    using Sample = SplineFitter::FitSample;

    /** Samples and anchors closer than this in x share one x: a sample on an anchor is not measured. */
    static constexpr double sameX = 1e-9;

    /** Tracks the samples (sorted by x), which must outlive this object. */
    explicit SplineStretchErrors (const std::vector<Sample>& samplesToTrack);

    /** Brings the stretches up to date with anchors (at least two, sorted, tangents set). */
    void update (const std::vector<SplineAnchor>& anchors);

    /** The sample with the largest error, the first on a tie; index -1 when every sample sits on an anchor. */
    std::pair<int, double> worst() const noexcept;

private:
    struct Stretch
    {
        double worstError = -1.0;
        int worstIndex = -1;
    };

    std::vector<int> matchPrevious (const std::vector<SplineAnchor>& anchors) const;
    int unchangedStretch (const std::vector<SplineAnchor>& anchors, const std::vector<int>& previousIndex, size_t r) const noexcept;
    Stretch measure (const std::vector<SplineAnchor>& anchors, size_t r) const noexcept;

    const std::vector<Sample>& samples;
    std::vector<Stretch> stretches;
    std::vector<SplineAnchor> previous;
};

} // namespace dsp_core
