/*
 * Adds a noise pattern from the subclass's generateNoise to the table under a Gaussian window,
 * ignoring the target. beginStroke draws a new pattern seed and sign from the engine; apply builds
 * the whole-table pattern once and reuses it until the next stroke or a table-size change, while
 * advanceStroke grows its amplitude each paint step.
 */
#include "editing/NoiseBrushStrategy.h"

#include "editing/BrushWindow.h"

#include <algorithm>

namespace transfer_function_editor::Services
{

namespace
{
    constexpr double defaultRate = 0.005;
    constexpr double maxAmplitudeFactor = 0.1;
} // namespace

NoiseBrushStrategy::NoiseBrushStrategy (double scale)
    : engine (std::random_device {}())
    , seed (static_cast<int32_t> (engine()))
    , amplitudeScale (scale)
{
}

// A zero rate makes the next beginStroke use defaultRate, as in a fresh brush.
void NoiseBrushStrategy::reseed (uint32_t engineSeed)
{
    engine.seed (engineSeed);
    seed = static_cast<int32_t> (engine());
    sign = 1;
    amplitude = 0.0;
    rate = 0.0;
    noiseBuffer.clear();
    cachedTableSize = 0;
}

void NoiseBrushStrategy::beginStroke()
{
    if (rate == 0.0)
        rate = defaultRate;
    amplitude = rate * amplitudeScale;
    seed = static_cast<int32_t> (engine());
    // The top bit of the next engine output picks the sign.
    sign = (engine() & 0x80000000u) != 0 ? 1 : -1;
    noiseBuffer.clear();
    cachedTableSize = 0;
}

void NoiseBrushStrategy::advanceStroke()
{
    // With scale 1 and rate 0.005 the amplitude runs 0.005, 0.010, ... up to the cap 0.1.
    amplitude = std::min (amplitude + amplitudeScale * rate, amplitudeScale * maxAmplitudeFactor);
}

std::vector<BrushSample> NoiseBrushStrategy::apply (int centerIndex,
                                                    double,
                                                    const SampleReader& sampleAt,
                                                    const BrushParameters& params,
                                                    int tableSize,
                                                    std::optional<int> protectedIndex)
{
    // The amplitude restarts from a parameter rate only at the stroke's first apply, while the
    // buffer is still empty.
    if (params.rate > 0.0)
    {
        rate = params.rate;
        if (noiseBuffer.empty())
            amplitude = params.rate * amplitudeScale;
    }

    if (noiseBuffer.empty() || cachedTableSize != tableSize)
    {
        noiseBuffer = generateNoise (0, tableSize - 1, params, tableSize);
        cachedTableSize = tableSize;
    }

    // A pattern of the wrong length writes nothing.
    if (noiseBuffer.size() != static_cast<size_t> (std::max (tableSize, 0)))
        return {};

    return BrushWindow::gaussianSamples (centerIndex, params, tableSize, protectedIndex, [&] (int i, double weight)
                                         {
                                             const double value = sampleAt (i) + weight * amplitude * noiseBuffer[static_cast<size_t> (i)];
                                             return std::clamp (value, -1.0, 1.0); });
}

void NoiseBrushStrategy::centreOnZeroCrossing (std::vector<double>& buffer, int tableSize)
{
    if (tableSize <= 0 || buffer.size() != static_cast<size_t> (tableSize))
        return;

    const int n = tableSize;
    const int c = n / 2;
    const auto crossesAt = [&buffer] (int k)
    {
        const double a = buffer[static_cast<size_t> (k)];
        const double b = buffer[static_cast<size_t> (k + 1)];
        return a == 0.0 || b == 0.0 || a * b < 0.0;
    };

    // Nearest to the centre first, the lower index first on a tie.
    for (int d = 0; d < n; ++d)
    {
        const int candidates[] = { c - d, c + d };
        const auto found = std::find_if (std::begin (candidates), std::end (candidates), [&] (int k)
                                         { return k >= 0 && k <= n - 2 && crossesAt (k); });
        if (found == std::end (candidates))
            continue;

        // The crossing k lies between samples k and k + 1, and the rotation, which wraps round the
        // ends, brings sample k to c: with n = 8 and k = 6, a left rotation by 2.
        const int k = *found;
        if (k >= c)
            std::rotate (buffer.begin(), buffer.begin() + (k - c), buffer.end());
        else
            std::rotate (buffer.begin(), buffer.begin() + (n - (c - k)), buffer.end());
        break;
    }

    // Zeroed even when no crossing was found.
    buffer[static_cast<size_t> (c)] = 0.0;
}

double NoiseBrushStrategy::radiusRatio (int radius) noexcept
{
    return 100.0 / std::max (radius, 1);
}

} // namespace transfer_function_editor::Services
