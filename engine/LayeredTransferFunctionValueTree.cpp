/*
 * Converts the model to and from its value tree. Coefficients, normalisation settings and the
 * extrapolation mode are stored as properties, the base table as little-endian binary under
 * BaseLayer, and the harmonic and spline layers as child trees. Reading is lenient: a missing
 * child or property leaves that part of the model as it was. The exceptions are the coefficients,
 * which are zeroed first, and the enabled flag, which defaults to true. Every number read passes a
 * finite or range guard.
 */
#include "engine/LayeredTransferFunction.h"

#include "engine/NumericGuards.h"

#include <algorithm>
#include <cstring>

// The model's "LayeredTransferFunction" value tree: what the host state and the editing model store.

namespace dsp_core
{

namespace
{
    const juce::Identifier transferFunctionType { "LayeredTransferFunction" };
    const juce::Identifier baseLayerType { "BaseLayer" };
    const juce::Identifier harmonicLayerType { "HarmonicLayer" };
    const juce::Identifier splineLayerType { "SplineLayer" };
    const juce::Identifier coefficientsId { "coefficients" };
    const juce::Identifier normalizationScalarId { "normalizationScalar" };
    const juce::Identifier normalizationEnabledId { "normalizationEnabled" };
    const juce::Identifier extrapolationModeId { "extrapolationMode" };
    const juce::Identifier tableDataId { "tableData" };

    double readFinite (const juce::var& value) noexcept
    {
        return finiteOrZero (static_cast<double> (value));
    }

    int32_t readInt (const juce::var& value) noexcept
    {
        // e.g. 5e12 reads as 1000000000, and NaN as 0.
        return limitedInt (static_cast<double> (value), -1000000000, 1000000000);
    }

    void writeLittleEndian (double value, char* dest) noexcept
    {
        // A fixed byte order keeps the stored table readable on hosts of either endianness. memcpy
        // reinterprets the double's bits without breaking the aliasing rules.
        uint64_t bits = 0;
        std::memcpy (&bits, &value, sizeof (bits));
        for (int b = 0; b < 8; ++b)
            dest[b] = static_cast<char> ((bits >> (8 * b)) & 0xffu);
    }

    double readLittleEndian (const char* src) noexcept
    {
        uint64_t bits = 0;
        for (int b = 0; b < 8; ++b)
            bits |= static_cast<uint64_t> (static_cast<unsigned char> (src[b])) << (8 * b);
        double value = 0.0;
        std::memcpy (&value, &bits, sizeof (value));
        return value;
    }
} // namespace

juce::ValueTree LayeredTransferFunction::toValueTree() const
{
    juce::ValueTree tree (transferFunctionType);

    juce::Array<juce::var> coefficientArray;
    for (const double c : coefficients)
        coefficientArray.add (c);

    tree.setProperty (coefficientsId, coefficientArray, nullptr);
    tree.setProperty (normalizationScalarId, normalizationScalar, nullptr);
    tree.setProperty (normalizationEnabledId, normalizationEnabled, nullptr);
    tree.setProperty (extrapolationModeId, extrapolationMode, nullptr);

    if (tableSize >= 1)
    {
        // baseLayer is sized to tableSize at construction, so the loop fills exactly these
        // tableSize * 8 bytes.
        juce::MemoryBlock data (static_cast<size_t> (tableSize) * sizeof (double));
        auto* bytes = static_cast<char*> (data.getData());
        for (size_t i = 0; i < baseLayer.size(); ++i)
            writeLittleEndian (baseLayer[i], bytes + i * sizeof (double));

        juce::ValueTree base (baseLayerType);
        base.setProperty (tableDataId, std::move (data), nullptr);
        tree.appendChild (base, nullptr);
    }

    tree.appendChild (harmonicLayer.toValueTree(), nullptr);
    tree.appendChild (splineLayer.toValueTree(), nullptr);
    return tree;
}

void LayeredTransferFunction::fromValueTree (const juce::ValueTree& tree)
{
    if (! tree.isValid() || ! tree.hasType (transferFunctionType))
        return;

    std::fill (coefficients.begin(), coefficients.end(), 0.0);
    // A shorter array leaves the remaining coefficients at 0, and extra entries are ignored; e.g.
    // three stored values set c0..c2 only.
    if (const auto* array = tree.getProperty (coefficientsId).getArray())
    {
        const int count = std::min (array->size(), numCoefficients);
        for (int i = 0; i < count; ++i)
            coefficients[static_cast<size_t> (i)] = readFinite (array->getReference (i));
    }
    // Refreshed at once so that harmonicsAudible matches the restored coefficients.
    refreshHarmonicContent();

    const auto base = tree.getChildWithName (baseLayerType);
    if (base.isValid())
    {
        if (const auto* data = base.getProperty (tableDataId).getBinaryData())
        {
            // A shorter blob restores only a prefix and leaves the rest of the table unchanged;
            // integer division drops a trailing partial double.
            const auto count = std::min (baseLayer.size(), data->getSize() / sizeof (double));
            const auto* bytes = static_cast<const char*> (data->getData());
            for (size_t i = 0; i < count; ++i)
                baseLayer[i] = finiteOrZero (readLittleEndian (bytes + i * sizeof (double)));
        }
    }

    const auto harmonic = tree.getChildWithName (harmonicLayerType);
    if (harmonic.isValid())
    {
        harmonicLayer.fromValueTree (harmonic);
        // The restored layer's basis is rebuilt for this model's grid.
        harmonicLayer.precomputeBasis (tableSize, minX, maxX);
    }

    const auto spline = tree.getChildWithName (splineLayerType);
    if (spline.isValid())
        splineLayer.fromValueTree (spline);

    // Read back as stored, not recomputed from the restored table.
    if (tree.hasProperty (normalizationScalarId))
        normalizationScalar = readFinite (tree.getProperty (normalizationScalarId));

    normalizationEnabled = tree.hasProperty (normalizationEnabledId)
                               ? static_cast<bool> (tree.getProperty (normalizationEnabledId))
                               : true;

    if (tree.hasProperty (extrapolationModeId))
        extrapolationMode = readInt (tree.getProperty (extrapolationModeId));

    // The fields were written directly rather than through setters, so this single raise covers
    // the whole restore; inside a BatchScope it is deferred.
    bumpVersion();
}

} // namespace dsp_core
