#pragma once

#include "engine/HarmonicBasis.h"

#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace dsp_core
{

/**
    The harmonic layer of a transfer function: H(x), a weighted sum of 40 Chebyshev-like basis functions.
    Evaluation at table points reads a basis shared by every model of the same grid.
    Owned by one model; used on the thread that owns that model.
*/
class HarmonicLayer
{
public:
    enum class Algorithm : int32_t
    {
        Trig = 0,
        Polynomial = 1
    };

    static constexpr int defaultNumHarmonics = HarmonicBasis::numHarmonics;

    /** H(x) for the given coefficients (index 0 ignored); 0 when fewer than 41 are given. Always finite. */
    double evaluate (double x, const std::vector<double>& coefficients, int tableSize) const noexcept;

    /**
        H at table point index, whose position is x. Reads the cached basis row directly when it
        matches tableSize and the algorithm is Trig; otherwise the same as evaluate (x, ...).
    */
    double evaluateAtIndex (int index, double x, const std::vector<double>& coefficients, int tableSize) const noexcept;

    /** Attaches the shared basis for tableSize points over minX..maxX, unless the current one already matches. */
    void precomputeBasis (int tableSize, double minX, double maxX);

    Algorithm getAlgorithm() const noexcept { return algorithm; }
    int getNumHarmonics() const noexcept { return numHarmonics; }
    bool isBasisValid() const noexcept { return basisValid; }

    /** The cached basis, shared with every model of the same grid; null when invalid. */
    const HarmonicBasis* getBasis() const noexcept { return basisValid ? basis.get() : nullptr; }

    /** Basis table entry (h, index) of the cached basis, 0 when invalid or out of range. */
    double getBasisValue (int harmonic, int index) const noexcept;

    juce::ValueTree toValueTree() const;
    void fromValueTree (const juce::ValueTree& tree);

private:
    double evaluateTrigDirect (double x, const std::vector<double>& c) const noexcept;
    static double evaluatePolynomial (double x, const std::vector<double>& c) noexcept;

    int32_t numHarmonics = defaultNumHarmonics;
    Algorithm algorithm = Algorithm::Trig;
    std::shared_ptr<const HarmonicBasis> basis;
    bool basisValid = false;
    int32_t basisSize = 0;
};

} // namespace dsp_core
