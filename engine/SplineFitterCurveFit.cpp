/*
 * Fits a cubic Hermite spline to the curve the model displays. fitCurve optionally picks extrema
 * of the base table as mandatory indices, samples the displayed curve at every table point and
 * midpoint, and hands both to greedyFit. greedyFit seeds anchors from those indices (or the two
 * ends), then repeatedly recomputes tangents, asks SplineStretchErrors for the worst sample and
 * inserts an anchor there. On curves that analyzeSymmetry scores as odd enough, insertions come in
 * mirrored pairs. The errors reported to the caller are measured against the displayed curve
 * again, not against the prepared samples.
 */
#include "engine/SplineFitter.h"

#include "engine/LayeredTransferFunction.h"
#include "engine/SplineStretchErrors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

// SplineFitter::fitCurve and its steps: extrema, dense samples, greedy insertion (in mirrored pairs on odd curves).

namespace dsp_core
{

namespace
{
    using RenderMode = LayeredTransferFunction::RenderMode;

    // Shared with SplineStretchErrors, so the fit and the error tracker use one tolerance for what
    // counts as the same x.
    constexpr double sameX = SplineStretchErrors::sameX;
    // Raw samples whose x lies within this distance of the first sample of their run are averaged
    // into one.
    constexpr double mergeDistance = 1e-6;

    // Errors below this are rounding noise; a flat curve would otherwise chase them to the anchor limit.
    constexpr double noiseFloor = 1e-9;

    /** The curve as the editor shows it in the model's render mode. */
    double displayedValue (const LayeredTransferFunction& model, double x) noexcept
    {
        switch (model.getRenderMode())
        {
            case RenderMode::Base:
                return model.evaluateBase (x);
            case RenderMode::Spline:
                return model.evaluateForMode (x, 1.0);
            case RenderMode::Harmonic:
            default:
                // A stored scalar only counts while normalisation is on.
                return model.isNormalizationEnabled() ? model.evaluate (x) : model.evaluateForMode (x, 1.0);
        }
    }

    /** Index of the sample nearest to x; the earlier one on a tie. Samples must not be empty. */
    template <typename Sample>
    size_t nearestSample (const std::vector<Sample>& samples, double x) noexcept
    {
        const auto it = std::lower_bound (samples.begin(), samples.end(), x, [] (const Sample& s, double v)
                                          { return s.x < v; });
        const auto k = static_cast<size_t> (it - samples.begin());

        if (k == 0)
            return 0;
        if (k == samples.size())
            return k - 1;
        // Between two samples the distances decide, and equal distances pick k - 1: x = 0 between
        // samples at -1 and 1 returns the one at -1.
        return (x - samples[k - 1].x) <= (samples[k].x - x) ? k - 1 : k;
    }

    bool hasAnchorAt (const std::vector<SplineAnchor>& anchors, double x) noexcept
    {
        // Searching from x - sameX finds the first anchor inside the window from x - sameX to x +
        // sameX, if any, with one binary search.
        const auto it = std::lower_bound (anchors.begin(), anchors.end(), x - sameX, [] (const SplineAnchor& a, double v)
                                          { return a.x < v; });
        return it != anchors.end() && it->x <= x + sameX;
    }

    void insertSorted (std::vector<SplineAnchor>& anchors, double x, double y)
    {
        // Inserting before the first anchor not below x keeps the list sorted. New anchors carry a
        // zero tangent that only means something after the next computeTangents.
        const auto it = std::lower_bound (anchors.begin(), anchors.end(), x, [] (const SplineAnchor& a, double v)
                                          { return a.x < v; });
        anchors.insert (it, SplineAnchor { x, y, false, 0.0 });
    }
} // namespace

//==============================================================================
SplineFitter::FitResult SplineFitter::fitCurve (const LayeredTransferFunction& model, const FitConfig& config)
{
    FitResult result;

    std::vector<int> mandatory;
    if (config.featureDetection)
    {
        auto featureConfig = config.featureConfig;
        // Features may take up to 70% of the anchors, truncated, so maxAnchors 128 gives 89 and
        // leaves the rest to the greedy insertions. A maxFeatures of 0 also takes this cap.
        const auto limit = static_cast<int> (0.7 * config.maxAnchors);
        if (featureConfig.maxFeatures == 0 || featureConfig.maxFeatures > limit)
            featureConfig.maxFeatures = limit;
        mandatory = detectFeatures (model, featureConfig);
    }

    const auto samples = prepareSamples (model, config);
    // A table size below one yields no samples, and a single table entry yields exactly one.
    if (samples.empty())
    {
        result.message = "No samples to fit";
        return result;
    }
    if (samples.size() == 1)
    {
        result.message = "Need at least 2 samples";
        return result;
    }

    // greedyFit returns empty only for fewer than two samples, which the checks above already rule
    // out.
    auto anchors = greedyFit (samples, config, model, mandatory);
    if (anchors.empty())
    {
        result.message = "Greedy fit failed to produce anchors";
        return result;
    }

    // Measured against the curve itself, not the smoothed and clamped samples the fit worked on.
    double maxError = 0.0;
    double sum = 0.0;
    for (const auto& s : samples)
    {
        const double error = std::abs (displayedValue (model, s.x) - evaluateSpline (anchors, s.x));
        maxError = std::max (maxError, error);
        sum += error;
    }

    result.success = true;
    result.anchorCount = static_cast<int> (anchors.size());
    result.anchors = std::move (anchors);
    result.maxError = maxError;
    result.meanError = sum / static_cast<double> (samples.size());
    result.message = "Fitted " + juce::String (result.anchorCount) + " anchors, max error: " + juce::String (maxError, 4);
    return result;
}

//==============================================================================
std::vector<int> SplineFitter::detectFeatures (const LayeredTransferFunction& model, const FeatureDetectionConfig& featureConfig)
{
    // Works on the raw base-layer table rather than the displayed curve, so the indices follow the
    // base layer even when the displayed curve differs.
    const int n = model.getTableSize();
    if (n < 1)
        return {};

    std::vector<double> b (static_cast<size_t> (n));
    for (int i = 0; i < n; ++i)
        b[static_cast<size_t> (i)] = model.getBaseLayerValue (i);

    const auto [loIt, hiIt] = std::minmax_element (b.begin(), b.end());
    const double lo = *loIt, hi = *hiIt;
    // The prominence threshold is a fraction of the base table's full range. mid is the centre of
    // that range and is the reference for significance when prominence is off.
    const double prominenceThreshold = (hi - lo) * featureConfig.prominenceRatio;
    const double mid = (hi + lo) / 2.0;

    const auto at = [&b] (int i)
    { return b[static_cast<size_t> (i)]; };
    const auto slopeBetween = [&] (int i, int j)
    { return (at (j) - at (i)) / (model.indexToX (j) - model.indexToX (i)); };

    // Central differences inside, one-sided differences at both ends. With a single entry every
    // slope stays 0 and no extremum is found.
    std::vector<double> slope (static_cast<size_t> (n), 0.0);
    if (n >= 2)
    {
        slope.front() = slopeBetween (0, 1);
        slope.back() = slopeBetween (n - 2, n - 1);
        for (int i = 1; i < n - 1; ++i)
            slope[static_cast<size_t> (i)] = slopeBetween (i - 1, i + 1);
    }

    std::vector<FeatureCandidate> extrema;
    // The prominence window grows by one sample per 1600 entries and never drops below 5, so a
    // 16384-entry table gives 10.
    const int window = std::max (n / 1600, 5);

    for (int i = 1; i < n - 1; ++i)
    {
        const double left = slope[static_cast<size_t> (i - 1)];
        const double right = slope[static_cast<size_t> (i)];

        // An extremum sits where the slopes at i - 1 and at i have opposite signs, and exact zeros
        // never count because the product must be negative. A sign change between two slopes that
        // are both at or below minSlope is treated as flat and skipped.
        if (! (left * right < 0.0) || (std::abs (left) <= featureConfig.minSlope && std::abs (right) <= featureConfig.minSlope))
            continue;

        if (! featureConfig.useProminence)
        {
            // Without prominence, significance is the distance from the middle of the range, so
            // peaks near the top or bottom rank first.
            extrema.push_back ({ i, std::abs (at (i) - mid) });
            continue;
        }

        // Rising then falling is a maximum. Its prominence is how far it stands above the highest
        // other value in the window; for a minimum, how far it lies below the lowest.
        const bool isMaximum = left > 0.0;
        double neighbour = isMaximum ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        for (int k = std::max (i - window, 1); k <= std::min (i + window, n - 1); ++k)
            if (k != i)
                neighbour = isMaximum ? std::max (neighbour, at (k)) : std::min (neighbour, at (k));

        const double prominence = isMaximum ? at (i) - neighbour : neighbour - at (i);
        if (prominence >= prominenceThreshold)
            extrema.push_back ({ i, prominence });
    }

    // Both table ends are always included and do not count against the extrema. With maxFeatures
    // 10 and 20 extrema, the 8 most significant are kept, and equal significance keeps the lower
    // index first.
    std::vector<int> indices { 0, n - 1 };
    const auto count = static_cast<int> (extrema.size());

    if (featureConfig.maxFeatures > 0 && featureConfig.maxFeatures < count + 2)
    {
        std::stable_sort (extrema.begin(), extrema.end(), [] (const FeatureCandidate& a, const FeatureCandidate& c)
                          { return a.significance > c.significance; });
        extrema.resize (static_cast<size_t> (std::clamp (featureConfig.maxFeatures - 2, 0, count)));
    }

    for (const auto& e : extrema)
        indices.push_back (e.index);

    // Sorting and deduplicating also merges the two ends into one index when the table has a
    // single entry.
    std::sort (indices.begin(), indices.end());
    indices.erase (std::unique (indices.begin(), indices.end()), indices.end());
    return indices;
}

std::vector<SplineFitter::FitSample> SplineFitter::prepareSamples (const LayeredTransferFunction& model, const FitConfig& config)
{
    const int n = model.getTableSize();
    if (n < 1)
        return {};

    // Samples sit at every table point and at each midpoint between neighbours, 2n - 1 in all, so
    // the error check also sees the curve between table entries.
    std::vector<FitSample> raw;
    raw.reserve (static_cast<size_t> (2 * n - 1));

    for (int i = 0; i < n; ++i)
    {
        const double x = model.indexToX (i);
        raw.push_back ({ x, displayedValue (model, x) });

        if (i + 1 < n)
        {
            const double xm = (x + model.indexToX (i + 1)) / 2.0;
            raw.push_back ({ xm, displayedValue (model, xm) });
        }
    }

    const auto byX = [] (const FitSample& a, const FitSample& b)
    { return a.x < b.x; };
    // Sorting happens only when indexToX produced an unsorted order. The stable sort keeps ties in
    // generation order, and the merge below then averages them.
    if (! std::is_sorted (raw.begin(), raw.end(), byX))
        std::stable_sort (raw.begin(), raw.end(), byX);

    // Runs of nearly equal x become one sample at their average.
    std::vector<FitSample> samples;
    samples.reserve (raw.size());

    for (size_t i = 0; i < raw.size();)
    {
        double sumX = 0.0, sumY = 0.0;
        size_t j = i;
        // Every sample is compared with the run's first one, so a run never reaches further than
        // mergeDistance from where it started.
        for (; j < raw.size() && std::abs (raw[j].x - raw[i].x) <= mergeDistance; ++j)
        {
            sumX += raw[j].x;
            sumY += raw[j].y;
        }

        const auto runLength = static_cast<double> (j - i);
        samples.push_back ({ sumX / runLength, sumY / runLength });
        i = j;
    }

    if (config.monotonic)
    {
        // One forward pass only: a long falling stretch is partly flattened, not made constant.
        for (size_t k = 1; k < samples.size(); ++k)
        {
            // For y values 0.5, 0.3, 0.2 the pass gives 0.4, 0.4, 0.2 and then 0.4, 0.3, 0.3.
            if (samples[k - 1].y > samples[k].y)
                samples[k - 1].y = samples[k].y = (samples[k - 1].y + samples[k].y) / 2.0;
        }
    }

    for (auto& s : samples)
    {
        // Clamping comes last, so the averaging and the monotonic pass work on unclamped values.
        s.x = std::clamp (s.x, -1.0, 1.0);
        s.y = std::clamp (s.y, -1.0, 1.0);
    }
    return samples;
}

std::vector<SplineAnchor> SplineFitter::createInitialAnchors (const std::vector<FitSample>& samples,
                                                              const LayeredTransferFunction& model,
                                                              const std::vector<int>& mandatoryIndices)
{
    std::vector<SplineAnchor> candidates;
    if (samples.empty())
        return candidates;

    for (const int index : mandatoryIndices)
    {
        // Each mandatory table index becomes the sample nearest its x, taking the merged and
        // clamped sample y rather than the table value.
        const auto& s = samples[nearestSample (samples, model.indexToX (index))];
        candidates.push_back ({ s.x, s.y, false, 0.0 });
    }

    std::stable_sort (candidates.begin(), candidates.end(), [] (const SplineAnchor& a, const SplineAnchor& b)
                      { return a.x < b.x; });

    std::vector<SplineAnchor> anchors;
    // After sorting, a candidate within sameX of the last kept anchor is dropped, so the earliest
    // of a close group wins.
    for (const auto& a : candidates)
        if (anchors.empty() || std::abs (a.x - anchors.back().x) > sameX)
            anchors.push_back (a);

    return anchors;
}

double SplineFitter::analyzeSymmetry (const LayeredTransferFunction& model)
{
    const int n = model.getTableSize();
    // Only curves within 0.1 of zero at the centre can score; any other curve reports 0, meaning
    // no symmetry.
    if (n < 1 || std::abs (displayedValue (model, 0.0)) > 0.1)
        return 0.0;

    constexpr int points = 128;
    const int half = n / 2;
    double right[points], left[points];
    double meanRight = 0.0, meanLeft = 0.0;

    for (int i = 0; i < points; ++i)
    {
        const double b = i / static_cast<double> (points - 1);
        // Step i moves outwards from the middle index by the same fraction b on both sides, right
        // up to n - 1 and left down to 0, so right[i] and left[i] pair positions on opposite
        // sides.
        const int r = half + static_cast<int> (static_cast<double> (n - half - 1) * b);
        const int l = half - static_cast<int> (static_cast<double> (half) * b);

        right[i] = displayedValue (model, model.indexToX (r));
        left[i] = displayedValue (model, model.indexToX (l));
        meanRight += right[i];
        meanLeft += left[i];
    }

    meanRight /= points;
    meanLeft /= points;

    double cov = 0.0, squaresRight = 0.0, squaresLeft = 0.0;
    for (int i = 0; i < points; ++i)
    {
        const double dr = right[i] - meanRight;
        const double dl = left[i] - meanLeft;
        // Negating the covariance makes the score the correlation of the right half with the
        // negated left half. That is 1 for an odd curve such as y = x, where the left values fall
        // exactly as the right ones rise, and clamps to 0 for even or unrelated shapes.
        cov -= dr * dl;
        squaresRight += dr * dr;
        squaresLeft += dl * dl;
    }

    // A flat side gives no correlation to compute. Two sides both flat at zero count as perfectly
    // odd; any other flat case counts as not symmetric.
    if (squaresRight < 1e-12 || squaresLeft < 1e-12)
        return (std::abs (meanRight) <= 1e-6 && std::abs (meanLeft) <= 1e-6) ? 1.0 : 0.0;

    return std::clamp (cov / std::sqrt (squaresRight * squaresLeft), 0.0, 1.0);
}

int SplineFitter::insertSymmetricAnchors (std::vector<SplineAnchor>& anchors,
                                          const std::vector<FitSample>& samples,
                                          size_t worst,
                                          double threshold)
{
    const auto& w = samples[worst];
    const size_t mirrorIndex = nearestSample (samples, -w.x);
    const auto& m = samples[mirrorIndex];

    // Returning 0 tells greedyFit that the worst sample already has an anchor, which ends the fit
    // instead of looping on it.
    if (hasAnchorAt (anchors, w.x))
        return 0;

    // The centre sample is its own mirror: a pair there would put two anchors on one x.
    if (mirrorIndex == worst || std::abs (m.x - w.x) <= sameX)
    {
        insertSorted (anchors, w.x, w.y);
        return 1;
    }

    // An anchor already near the mirror sets its error to 0, so the mirror never receives a second
    // anchor.
    const double mirrorError = hasAnchorAt (anchors, m.x) ? 0.0 : std::abs (m.y - evaluateSpline (anchors, m.x));

    // Only a mirror that is itself badly fitted, above half the threshold, earns a pair. The pair
    // takes exactly opposite values from the averaged odd part: w.y 0.52 and m.y -0.48 give
    // anchors at 0.5 and -0.5.
    if (mirrorError > threshold / 2.0)
    {
        const double g = (w.y - m.y) / 2.0;
        insertSorted (anchors, w.x, g);
        insertSorted (anchors, m.x, -g);
        return 2;
    }

    insertSorted (anchors, w.x, w.y);
    return 1;
}

std::vector<SplineAnchor> SplineFitter::greedyFit (const std::vector<FitSample>& samples,
                                                   const FitConfig& config,
                                                   const LayeredTransferFunction& model,
                                                   const std::vector<int>& mandatoryIndices)
{
    if (samples.size() < 2)
        return {};

    std::vector<SplineAnchor> anchors;
    // Without features the seeds are the first and last samples, the last only when its x is
    // distinct.
    if (mandatoryIndices.empty())
    {
        anchors.push_back ({ samples.front().x, samples.front().y, false, 0.0 });
        if (std::abs (samples.back().x - samples.front().x) > sameX)
            anchors.push_back ({ samples.back().x, samples.back().y, false, 0.0 });
    }
    else
    {
        anchors = createInitialAnchors (samples, model, mandatoryIndices);
    }

    // The budget counts only insertions. Seeds already at or over maxAnchors leave it at 0, and
    // the seeds come back with tangents only.
    const int budget = std::max (config.maxAnchors - static_cast<int> (anchors.size()), 0);

    const auto [lowest, highest] = std::minmax_element (samples.begin(), samples.end(), [] (const FitSample& a, const FitSample& b)
                                                        { return a.y < b.y; });
    const double yRange = highest->y - lowest->y;

    // Pairing runs only in symmetryMode 0 when the odd-symmetry score reaches symmetryThreshold;
    // other modes skip analyzeSymmetry entirely.
    const bool symmetric = config.symmetryMode == 0 && analyzeSymmetry (model) >= config.symmetryThreshold;

    SplineStretchErrors errors (samples);

    for (int iteration = 0; iteration < budget; ++iteration)
    {
        // Tangents are recomputed before every error pass because each insertion changes the
        // secants around it, and the errors depend on those tangents.
        computeTangents (anchors, config);

        int worstIndex = -1;
        double worstError = 0.0;
        if (anchors.size() >= 2)
        {
            errors.update (anchors);
            // With fewer than two anchors there is no segment to measure, so worstIndex stays -1
            // and the loop ends.
            std::tie (worstIndex, worstError) = errors.worst();
        }

        const double filled = config.maxAnchors > 0 ? std::min (static_cast<double> (anchors.size()) / config.maxAnchors, 1.0) : 0.0;
        // The accepted error grows as the list fills, from 1% of the y range with no anchors to 9%
        // at maxAnchors. For example, yRange 2 with 32 of 128 anchors gives 0.02 * 3 = 0.06.
        const double threshold = std::max (0.01 * yRange * (1.0 + 8.0 * filled), noiseFloor);

        if (worstIndex < 0 || worstError <= threshold)
            break;

        const auto& w = samples[static_cast<size_t> (worstIndex)];

        // A pair needs two steps of the budget; on the last one the worst sample goes in alone.
        if (symmetric && iteration + 2 <= budget)
        {
            // A pair consumes an extra iteration, so the budget still bounds the anchor count.
            const int added = insertSymmetricAnchors (anchors, samples, static_cast<size_t> (worstIndex), threshold);
            if (added == 0)
                break;
            if (added == 2)
                ++iteration;
        }
        else
        {
            // An anchor already at the worst sample means a new insertion would add nothing, so
            // the fit stops instead of repeating the same pick.
            if (hasAnchorAt (anchors, w.x))
                break;
            insertSorted (anchors, w.x, w.y);
        }
    }

    // The last insertion left a zero tangent, so tangents are computed once more before the
    // anchors are returned.
    computeTangents (anchors, config);
    return anchors;
}

} // namespace dsp_core
