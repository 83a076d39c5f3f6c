#pragma once

#include "engine/SplineAnchor.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace dsp_core
{

/**
    Stateless spline helpers: tangent computation and cubic Hermite evaluation over sorted anchor lists.
    Pure functions; callable from any thread.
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
};

} // namespace dsp_core
