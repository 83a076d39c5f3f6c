/*
 * Samples the 40 basis functions at every grid point into one table laid out point by point, so
 * each point's 40 values sit together for weightedSum. get() keeps one immutable table per exact
 * (size, minX, maxX) key in a process-wide map under a mutex and hands out shared pointers to it.
 * value() checks its ranges; weightedSum() does not.
 */
#include "engine/HarmonicBasis.h"

#include "engine/CurveGrid.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

namespace dsp_core
{

double HarmonicBasis::basisFunction (int harmonic, double x) noexcept
{
    if (harmonic <= 0)
        return 0.0;
    if (harmonic == 1)
        return x;

    const auto h = static_cast<double> (harmonic);
    // For x in -1..1 both forms are polynomials in x: h = 2 gives 2x^2 - 1 and h = 3 gives 3x -
    // 4x^3.
    return (harmonic % 2 != 0) ? std::sin (h * std::asin (x))
                               : std::cos (h * std::acos (x));
}

HarmonicBasis::HarmonicBasis (int tableSize, double minX, double maxX)
    : size (std::max (tableSize, 0))
    , rows (static_cast<size_t> (size) * numHarmonics)
{
    for (int j = 0; j < size; ++j)
    {
        // asin and acos are NaN outside -1..1, so points beyond that range take the edge value.
        const double x = std::clamp (curveGridX (j, size, minX, maxX), -1.0, 1.0);
        double* row = rows.data() + static_cast<size_t> (j) * numHarmonics;

        for (int h = 1; h <= numHarmonics; ++h)
            row[h - 1] = basisFunction (h, x);
    }
}

std::shared_ptr<const HarmonicBasis> HarmonicBasis::get (int tableSize, double minX, double maxX)
{
    using Key = std::tuple<int, double, double>;
    static std::mutex lock;
    static std::map<Key, std::shared_ptr<const HarmonicBasis>> cache;

    const std::scoped_lock guard (lock);
    // operator[] inserts an empty pointer for a new key. Building under the same lock gives
    // concurrent callers with one key a single shared instance. The doubles in the key compare
    // exactly.
    auto& entry = cache[Key { tableSize, minX, maxX }];

    if (entry == nullptr)
        entry = std::make_shared<const HarmonicBasis> (tableSize, minX, maxX);

    return entry;
}

double HarmonicBasis::value (int harmonic, int index) const noexcept
{
    // h = 0 and indices outside the table return 0 instead of reading out of bounds.
    if (harmonic < 1 || harmonic > numHarmonics || index < 0 || index >= size)
        return 0.0;

    return rows[static_cast<size_t> (index) * numHarmonics + static_cast<size_t> (harmonic - 1)];
}

double HarmonicBasis::weightedSum (int index, const double* amounts) const noexcept
{
    // Nothing is checked here: index must lie in 0..size-1 and amounts must hold at least 41
    // values.
    const double* row = rows.data() + static_cast<size_t> (index) * numHarmonics;
    // Skipping amounts[0] pairs a[h] with row[h], both of which belong to harmonic h + 1.
    const double* a = amounts + 1;

    // Four independent sums keep the multiply-adds pipelined.
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    for (int h = 0; h < numHarmonics; h += 4)
    {
        s0 += a[h] * row[h];
        s1 += a[h + 1] * row[h + 1];
        s2 += a[h + 2] * row[h + 2];
        s3 += a[h + 3] * row[h + 3];
    }
    return (s0 + s1) + (s2 + s3);
}

} // namespace dsp_core
