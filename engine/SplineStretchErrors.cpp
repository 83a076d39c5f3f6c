/*
 * Keeps, for each stretch of samples between neighbouring anchors, the sample farthest from the
 * spline, and reuses a stretch's result when both of its bounding anchors are unchanged since the
 * last update. update matches the new anchors against the previous list, copies the stretches that
 * still match and measures the rest; worst then scans every stretch. The samples are held by
 * reference and must stay sorted by x, because stretch bounds come from binary searches over them.
 */
#include "engine/SplineStretchErrors.h"

#include <algorithm>
#include <cmath>

namespace dsp_core
{

namespace
{
    /** Index of the first sample whose x is above x. */
    size_t upperBound (const std::vector<SplineStretchErrors::Sample>& samples, double x) noexcept
    {
        // Samples whose x equals the searched x fall before the returned index: for samples at x
        // 0, 0.5 and 1, searching 0.5 returns 2.
        const auto it = std::upper_bound (samples.begin(), samples.end(), x, [] (double v, const SplineStretchErrors::Sample& s)
                                          { return v < s.x; });
        return static_cast<size_t> (it - samples.begin());
    }
} // namespace

SplineStretchErrors::SplineStretchErrors (const std::vector<Sample>& samplesToTrack)
    : samples (samplesToTrack)
{
}

void SplineStretchErrors::update (const std::vector<SplineAnchor>& anchors)
{
    const size_t n = anchors.size();
    const auto previousIndex = matchPrevious (anchors);

    // n anchors bound n + 1 stretches: one before the first anchor, n - 1 between anchors and one
    // after the last.
    std::vector<Stretch> next (n + 1);
    for (size_t r = 0; r <= n; ++r)
    {
        // A non-negative result indexes the previous stretches, of which there are previous.size()
        // + 1, and unchangedStretch returns at most previous.size().
        const int old = unchangedStretch (anchors, previousIndex, r);
        next[r] = old >= 0 ? stretches[static_cast<size_t> (old)] : measure (anchors, r);
    }

    stretches = std::move (next);
    // Kept so that the next update can match its anchors against this list.
    previous = anchors;
}

std::pair<int, double> SplineStretchErrors::worst() const noexcept
{
    int index = -1;
    // A stretch with no measured sample keeps worstError -1 and never wins; the strict comparison
    // keeps the first stretch on a tie, and the clamp reports 0 with index -1 when nothing was
    // measured.
    double error = -1.0;
    for (const auto& s : stretches)
    {
        if (s.worstError > error)
        {
            error = s.worstError;
            index = s.worstIndex;
        }
    }
    return { index, std::max (error, 0.0) };
}

/** For each anchor, the index of the identical anchor of the previous list, or -1. */
std::vector<int> SplineStretchErrors::matchPrevious (const std::vector<SplineAnchor>& anchors) const
{
    std::vector<int> index (anchors.size(), -1);
    size_t j = 0;
    // Both lists are sorted by x and j only moves forward, so the match is a single merge pass; an
    // anchor matches only if the previous anchor at its x compares equal.
    for (size_t i = 0; i < anchors.size(); ++i)
    {
        while (j < previous.size() && previous[j].x < anchors[i].x)
            ++j;
        if (j < previous.size() && previous[j] == anchors[i])
            index[i] = static_cast<int> (j);
    }
    return index;
}

/** Stretch r lies between anchors r - 1 and r (before the first for r = 0, after the last for r = n). */
int SplineStretchErrors::unchangedStretch (const std::vector<SplineAnchor>& anchors, const std::vector<int>& previousIndex, size_t r) const noexcept
{
    const size_t n = anchors.size();
    const auto m = static_cast<int> (previous.size());

    // With no previous list every stretch is measured.
    if (m == 0)
        return -1;
    // The edge stretches depend on one anchor only: the first must match the old first, the last
    // must match the old last, whose stretch was index m.
    if (r == 0)
        return previousIndex[0] == 0 ? 0 : -1;
    if (r == n)
        return previousIndex[n - 1] == m - 1 ? m : -1;

    const int left = previousIndex[r - 1];
    const int right = previousIndex[r];
    // Both anchors must be matched and adjacent in the old list: new anchors matching old 2 and 3
    // reuse old stretch 3; if an anchor was inserted between them, right is left + 2 and the
    // stretch is measured again.
    return (left >= 0 && right == left + 1) ? right : -1;
}

SplineStretchErrors::Stretch SplineStretchErrors::measure (const std::vector<SplineAnchor>& anchors, size_t r) const noexcept
{
    const size_t n = anchors.size();
    // The range covers samples with x above the left anchor up to and including the right anchor's
    // x; a sample on the anchor is then skipped by the sameX test.
    const size_t begin = r == 0 ? 0 : upperBound (samples, anchors[r - 1].x);
    const size_t end = r == n ? samples.size() : upperBound (samples, anchors[r].x);

    Stretch stretch;
    for (size_t i = begin; i < end; ++i)
    {
        const double x = samples[i].x;
        if ((r > 0 && std::abs (x - anchors[r - 1].x) <= sameX) || (r < n && std::abs (x - anchors[r].x) <= sameX))
            continue;

        // Outside the anchors the value is flat at the first or last anchor's y.
        const double value = r == 0   ? anchors.front().y
                             : r == n ? anchors.back().y
                                      : SplineFitter::evaluateHermiteSegment (anchors[r - 1], anchors[r], x);
        const double error = std::abs (samples[i].y - value);

        // Starting at -1, any measured sample, even one with zero error, sets worstIndex; the
        // strict comparison keeps the first sample on a tie.
        if (error > stretch.worstError)
        {
            stretch.worstError = error;
            stretch.worstIndex = static_cast<int> (i);
        }
    }
    return stretch;
}

} // namespace dsp_core
