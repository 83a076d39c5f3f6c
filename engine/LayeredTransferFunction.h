#pragma once

#include "engine/HarmonicLayer.h"
#include "engine/SplineLayer.h"

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

namespace dsp_core
{

/**
    The transfer-function model: a base table, 40 harmonic amounts plus the base weight, and a
    spline layer, combined according to the render mode. Every write through a setter raises the
    version (a batch raises it once). Edited on the message thread; getVersion() is safe anywhere.
*/
class LayeredTransferFunction
{
public:
    enum class RenderMode : int32_t
    {
        Base = 0,
        Harmonic = 1,
        Spline = 2
    };

    enum class ExtrapolationMode : int32_t
    {
        Clamp = 0,
        Linear = 1
    };

    static constexpr int numCoefficients = HarmonicBasis::numHarmonics + 1;

    /** True for the modes whose output is base plus harmonics: every value other than Base and Spline. */
    static constexpr bool rendersHarmonics (RenderMode mode) noexcept
    {
        return mode != RenderMode::Base && mode != RenderMode::Spline;
    }

    /** Opens a batch: setters inside do not raise the version; the end of the outermost scope raises it once. */
    class BatchScope
    {
    public:
        explicit BatchScope (LayeredTransferFunction& modelToBatch) noexcept;
        ~BatchScope();

        BatchScope (const BatchScope&) = delete;
        BatchScope& operator= (const BatchScope&) = delete;

    private:
        LayeredTransferFunction& model;
    };

    LayeredTransferFunction (int tableSize, double minX, double maxX);

    LayeredTransferFunction (const LayeredTransferFunction&) = delete;
    LayeredTransferFunction& operator= (const LayeredTransferFunction&) = delete;

    //==============================================================================
    int getInstanceId() const noexcept { return instanceId; }
    int getTableSize() const noexcept { return tableSize; }
    double getMinX() const noexcept { return minX; }
    double getMaxX() const noexcept { return maxX; }
    double indexToX (int i) const noexcept;

    double getBaseLayerValue (int i) const noexcept;
    void setBaseLayerValue (int i, double value);
    /** Read-only view of the whole base table; valid until the model is destroyed. */
    std::span<const double> getBaseLayerSamples() const noexcept { return baseLayer; }

    double getCoefficient (int i) const noexcept;
    void setCoefficient (int i, double value);
    const std::vector<double>& getCoefficients() const noexcept { return coefficients; }

    RenderMode getRenderMode() const noexcept { return renderMode; }
    void setRenderMode (RenderMode mode);

    bool isNormalizationEnabled() const noexcept { return normalizationEnabled; }
    void setNormalizationEnabled (bool enabled);
    double getNormalizationScalar() const noexcept { return normalizationScalar; }

    bool isNormalizationFrozen() const noexcept { return normalizationFrozen; }
    void setNormalizationFrozen (bool frozen) noexcept { normalizationFrozen = frozen; }

    ExtrapolationMode getExtrapolationMode() const noexcept { return static_cast<ExtrapolationMode> (extrapolationMode); }

    uint64_t getVersion() const noexcept { return version.load(); }
    void bumpVersion() noexcept;

    HarmonicLayer& getHarmonicLayer() noexcept { return harmonicLayer; }
    const HarmonicLayer& getHarmonicLayer() const noexcept { return harmonicLayer; }
    SplineLayer& getSplineLayer() noexcept { return splineLayer; }
    const SplineLayer& getSplineLayer() const noexcept { return splineLayer; }

    //==============================================================================
    /** (base[i] * c0 + H(x_i)), times the scalar when normalisation is enabled; 0 outside the table. */
    double getCompositeValue (int i) const noexcept;

    /** Recomputes, stores and returns the normalisation scalar; never changes the version. */
    double updateNormalization() noexcept;

    /** 1 / the peak of the unscaled composite over the table (1 for an all-zero curve), whatever the flags; stores nothing. */
    double computeNormalizationScalar() const noexcept;

    /** Folds the harmonics into the base table unless the coefficients are already neutral; true when it baked. */
    bool bakeCompositeIfNeeded();
    void bakeComposite();
    void bakeSplineLayer();

    /**
        Writes the spline sampled at the table's points, the values bakeSplineLayer gives the base
        table, into the first getTableSize() places of the destination; false, writing nothing,
        when there are no anchors or the destination is shorter.
    */
    bool sampleSplineLayer (std::span<double> destination) const;

    // Readers: every input, NaN and infinity included, gives a finite result.
    double evaluateCubic (double x) const noexcept;
    double evaluateBase (double x) const noexcept;
    double evaluate (double x) const noexcept;
    double evaluateForMode (double x, double scale) const noexcept;

    //==============================================================================
    juce::ValueTree toValueTree() const;

    /** Restores from a "LayeredTransferFunction" tree; non-finite numbers are read as 0. */
    void fromValueTree (const juce::ValueTree& tree);

private:
    double limitInput (double x) const noexcept;
    double tablePosition (double x) const noexcept;
    double harmonicAt (int i) const noexcept;
    double unscaledComposite (int i) const noexcept;
    double extendedComposite (int64_t k) const noexcept;
    bool hasHarmonicContent() const noexcept { return harmonicsAudible; }
    void refreshHarmonicContent() noexcept;
    void bakeCompositeInBatch();

    int32_t instanceId;
    int32_t tableSize;
    double minX;
    double maxX;
    HarmonicLayer harmonicLayer;
    SplineLayer splineLayer;
    std::vector<double> coefficients;
    bool harmonicsAudible = true; // some |coefficients[1..40]| > 1e-6; kept in step by every coefficient write
    std::vector<double> baseLayer;
    double normalizationScalar = 1.0;
    bool normalizationEnabled = true;
    bool normalizationFrozen = false;
    RenderMode renderMode = RenderMode::Harmonic;
    std::atomic<uint64_t> version { 0 };
    int batchDepth = 0; // open BatchScopes; only the outermost raises the version
    int32_t extrapolationMode = static_cast<int32_t> (ExtrapolationMode::Clamp);
};

} // namespace dsp_core
