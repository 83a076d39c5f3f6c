#pragma once

#include "engine/SplineAnchor.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace dsp_core
{

class LayeredTransferFunction;

/**
    Stateless spline helpers: fitting anchors to a curve, tangent computation and cubic Hermite
    evaluation over sorted anchor lists. The fit runs on the message thread on a model its caller
    holds still; the other functions are pure and callable from any thread.
*/
class SplineFitter
{
public:
    enum TangentAlgorithm
    {
        Pchip = 0,
        FritschCarlson = 1,
        Akima = 2,
        FiniteDifference = 3
    };

    struct FeatureDetectionConfig
    {
        double prominenceRatio = 0.001;
        int maxFeatures = 100;
        double minSlope = 1e-6;
        bool useProminence = false;
    };

    struct FitConfig
    {
        int maxAnchors = 128;
        bool monotonic = true;
        double minTangent = -8.0;
        double maxTangent = 8.0;
        int tangentAlgorithm = FritschCarlson;
        int symmetryMode = 0;
        double symmetryThreshold = 0.9;
        bool featureDetection = true;
        FeatureDetectionConfig featureConfig;
    };

    struct FitResult
    {
        bool success = false;
        std::vector<SplineAnchor> anchors;
        double maxError = 0.0;
        int anchorCount = 0;
        juce::String message;
        double meanError = 0.0;
    };

    //==============================================================================
    /**
        Fits anchors to the curve the model currently displays for its render mode: seeds with the
        extrema, then inserts anchors greedily where the spline is furthest from the samples, in
        mirrored pairs when the curve is odd-symmetric. The insertions never take the count past
        maxAnchors, a pair included. Failures come back with success false.
    */
    static FitResult fitCurve (const LayeredTransferFunction& model, const FitConfig& config);

    //==============================================================================
    // Tangents: each overwrites the tangent of every anchor; fewer than two anchors are left unchanged.
    static void computeTangentsPchip (std::vector<SplineAnchor>& anchors, const FitConfig& config);
    static void computeTangentsFritschCarlson (std::vector<SplineAnchor>& anchors, const FitConfig& config);
    static void computeTangentsAkima (std::vector<SplineAnchor>& anchors, const FitConfig& config);
    static void computeTangentsFiniteDifference (std::vector<SplineAnchor>& anchors, const FitConfig& config);

    /** Dispatches on config.tangentAlgorithm; unknown values select Pchip. */
    static void computeTangents (std::vector<SplineAnchor>& anchors, const FitConfig& config);

    //==============================================================================
    // Hermite evaluation
    static double evaluateHermiteSegment (const SplineAnchor& a, const SplineAnchor& b, double x) noexcept;

    /** Index of the last anchor whose x is strictly below x; -1 when none. */
    static int findSegment (const std::vector<SplineAnchor>& anchors, double x) noexcept;

    static double evaluateSpline (const std::vector<SplineAnchor>& anchors, double x) noexcept;

private:
    friend class SplineStretchErrors;

    /** A point of the sampled curve. */
    struct FitSample
    {
        double x = 0.0;
        double y = 0.0;
    };

    /** An extremum of the base table. */
    struct FeatureCandidate
    {
        int index = 0;
        double significance = 0.0;
    };

    static std::vector<int> detectFeatures (const LayeredTransferFunction& model, const FeatureDetectionConfig& featureConfig);
    static std::vector<FitSample> prepareSamples (const LayeredTransferFunction& model, const FitConfig& config);
    static std::vector<SplineAnchor> greedyFit (const std::vector<FitSample>& samples,
                                                const FitConfig& config,
                                                const LayeredTransferFunction& model,
                                                const std::vector<int>& mandatoryIndices);
    static std::vector<SplineAnchor> createInitialAnchors (const std::vector<FitSample>& samples,
                                                           const LayeredTransferFunction& model,
                                                           const std::vector<int>& mandatoryIndices);
    static double analyzeSymmetry (const LayeredTransferFunction& model);

    /** Inserts the worst sample, or it and its mirror as an odd pair; returns the number of anchors added. */
    static int insertSymmetricAnchors (std::vector<SplineAnchor>& anchors,
                                       const std::vector<FitSample>& samples,
                                       size_t worst,
                                       double threshold);
};

} // namespace dsp_core
