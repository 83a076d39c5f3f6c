/*
 * Evaluates H(x) by one of three paths. The Polynomial algorithm uses a Clenshaw sum of Chebyshev
 * polynomials. Otherwise it reads the nearest row of the attached shared basis when that basis
 * matches the table size, or sums the trigonometric basis functions directly. Every result passes
 * through finiteOrZero. fromValueTree detaches the basis, so the trigonometric paths evaluate
 * directly until precomputeBasis attaches a basis again.
 */
#include "engine/HarmonicLayer.h"

#include "engine/NumericGuards.h"

#include <algorithm>
#include <cmath>

namespace dsp_core
{

namespace
{
    const juce::Identifier harmonicLayerType { "HarmonicLayer" };
    const juce::Identifier numHarmonicsId { "numHarmonics" };
    const juce::Identifier algorithmId { "algorithm" };

    /** NaN is read as 0, so no evaluation path sees it. */
    double withoutNaN (double x) noexcept
    {
        return std::isnan (x) ? 0.0 : x;
    }
} // namespace

double HarmonicLayer::evaluate (double x, const std::vector<double>& c, int tableSize) const noexcept
{
    // More than 41 coefficients are accepted. The polynomial and direct paths then use all of
    // them; the basis path uses only harmonics 1..40.
    if (static_cast<int> (c.size()) < numHarmonics + 1)
        return 0.0;

    x = withoutNaN (x);

    if (algorithm == Algorithm::Polynomial)
        return finiteOrZero (evaluatePolynomial (x, c));

    if (basisValid && tableSize == basisSize && tableSize > 0)
    {
        // Nearest table point, assuming the domain -1..1; limited before any conversion to int.
        const double pos = std::round (static_cast<double> (tableSize - 1) * (x + 1.0) * 0.5);
        // With 16384 points, x = -1 gives 0, x = 0 gives round(8191.5) = 8192 and x = 1 gives
        // 16383. Infinite or out-of-domain x is clamped to the nearer end. The result is read at
        // one point, so it is piecewise constant in x.
        const double limited = std::clamp (pos, 0.0, static_cast<double> (tableSize - 1));
        return finiteOrZero (basis->weightedSum (static_cast<int> (limited), c.data()));
    }

    return finiteOrZero (evaluateTrigDirect (x, c));
}

double HarmonicLayer::evaluateAtIndex (int index, double x, const std::vector<double>& c, int tableSize) const noexcept
{
    // This path skips the rounding from x to an index. Anything else goes through evaluate with x,
    // including the Polynomial algorithm and a basis built for another size.
    if (algorithm == Algorithm::Trig && basisValid && tableSize == basisSize
        && index >= 0 && index < basisSize && static_cast<int> (c.size()) >= numHarmonics + 1)
        return finiteOrZero (basis->weightedSum (index, c.data()));

    return evaluate (x, c, tableSize);
}

double HarmonicLayer::evaluateTrigDirect (double x, const std::vector<double>& c) const noexcept
{
    // Clamping keeps asin and acos defined; outside -1..1 the value is the one at the nearer end.
    const double xc = std::clamp (x, -1.0, 1.0);
    const int n = static_cast<int> (c.size());
    double sum = 0.0;

    for (int h = 1; h < n; ++h)
        sum += c[static_cast<size_t> (h)] * HarmonicBasis::basisFunction (h, xc);

    return sum;
}

double HarmonicLayer::evaluatePolynomial (double x, const std::vector<double>& c) noexcept
{
    // Clenshaw recurrence: sum over k >= 1 of c[k] T_k(x).
    double b1 = 0.0, b2 = 0.0;

    // The loop runs from the highest coefficient down to c[1], so c[0] never enters. Example c =
    // {0, 0, 1}: it ends with b1 = 2x and b2 = 1, giving 2x^2 - 1. x is not clamped, so beyond
    // -1..1 the sum grows with the degree.
    for (int k = static_cast<int> (c.size()) - 1; k >= 1; --k)
    {
        const double b0 = c[static_cast<size_t> (k)] + 2.0 * x * b1 - b2;
        b2 = b1;
        b1 = b0;
    }
    return x * b1 - b2;
}

void HarmonicLayer::precomputeBasis (int tableSize, double minX, double maxX)
{
    // Only the size is compared, so a new domain with the same size keeps the basis already
    // attached.
    if (basisValid && tableSize == basisSize)
        return;

    // Takes the cache's mutex and may build the whole table the first time this key is used.
    basis = HarmonicBasis::get (tableSize, minX, maxX);
    basisSize = tableSize;
    basisValid = true;
}

double HarmonicLayer::getBasisValue (int harmonic, int index) const noexcept
{
    return basisValid ? basis->value (harmonic, index) : 0.0;
}

juce::ValueTree HarmonicLayer::toValueTree() const
{
    juce::ValueTree tree (harmonicLayerType);
    // Written to the saved state only; fromValueTree ignores it.
    tree.setProperty (numHarmonicsId, numHarmonics, nullptr);
    tree.setProperty (algorithmId, algorithm == Algorithm::Polynomial ? "polynomial" : "trig", nullptr);
    return tree;
}

void HarmonicLayer::fromValueTree (const juce::ValueTree& tree)
{
    if (! tree.isValid() || ! tree.hasType (harmonicLayerType))
        return;

    // "numHarmonics" is not applied: the layer always has 40.
    const auto name = tree.getProperty (algorithmId, "trig").toString();
    // A missing property or any other string reads as Trig.
    algorithm = name == "polynomial" ? Algorithm::Polynomial : Algorithm::Trig;
    // Clearing the flag while the pointer is kept makes the next precomputeBasis fetch the basis
    // again.
    basisValid = false;
}

} // namespace dsp_core
