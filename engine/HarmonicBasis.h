#pragma once

#include <memory>
#include <vector>

namespace dsp_core
{

/**
    The 40 harmonic basis functions sampled at the evenly spaced points of one table.

    Immutable once built, and built once per (table size, domain) for the whole process:
    every model of the same grid shares one instance through get(). Thread-safe.
*/
class HarmonicBasis
{
public:
    static constexpr int numHarmonics = 40;

    /** The shared basis for tableSize points over minX..maxX (built on first use). */
    static std::shared_ptr<const HarmonicBasis> get (int tableSize, double minX, double maxX);

    /** Basis function h at x: x for h = 1, sin(h asin x) for odd h, cos(h acos x) for even h; 0 for h = 0. */
    static double basisFunction (int harmonic, double x) noexcept;

    int getSize() const noexcept { return size; }

    /** Basis function h (0..40) at point index (0..size-1); h = 0 is 0 everywhere. */
    double value (int harmonic, int index) const noexcept;

    /** Sum over h = 1..40 of amounts[h] * basis h at index; amounts holds 41 entries (index 0 unused). */
    double weightedSum (int index, const double* amounts) const noexcept;

    HarmonicBasis (int tableSize, double minX, double maxX);

private:
    int size;
    std::vector<double> rows; // point-major: rows[index * numHarmonics + h - 1]
};

} // namespace dsp_core
