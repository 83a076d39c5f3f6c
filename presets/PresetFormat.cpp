/*
 * Converts between a base table of doubles and the "Preset" tree of a preset file, and reads that
 * tree from raw bytes. Serializing packs the samples as little-endian doubles, zlib-compresses
 * them into a baseLayer child and writes the tree out as bytes. Deserializing checks the type,
 * format version and structure, inflates no more than the expected table needs and decodes the
 * doubles. deserializePreset uses getPresetFormatVersion for its own version check.
 */
#include "presets/PresetFormat.h"

#include "presets/BoundedInflate.h"
#include "presets/ValueTreeScanner.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace Service
{
namespace
{
    // The only version deserializePreset accepts; a tree without one reads as 0 and is refused.
    constexpr int formatVersion = 3;
    constexpr int compressionLevel = 9;
    constexpr size_t bytesPerSample = sizeof (double);

    // Bounds for the one tree of a preset file.
    constexpr ValueTreeScanner::Limits presetTreeLimits { maxPresetFileBytes, 16, 4096 };

    const juce::Identifier presetType ("Preset");
    const juce::Identifier metadataType ("metadata");
    const juce::Identifier transferFunctionType ("transferFunction");
    const juce::Identifier baseLayerType ("baseLayer");
    const juce::Identifier formatVersionId ("formatVersion");
    const juce::Identifier nameId ("name");
    const juce::Identifier authorId ("author");
    const juce::Identifier tagsId ("tags");
    const juce::Identifier tableSizeId ("tableSize");
    const juce::Identifier compressionId ("compression");
    const juce::Identifier dataId ("data");

    juce::MemoryBlock samplesToBytes (const std::vector<double>& samples)
    {
        juce::MemoryBlock block (samples.size() * bytesPerSample);
        auto* out = static_cast<uint8_t*> (block.getData());

        for (const auto sample : samples)
        {
            // Bytes go out lowest first whatever the host's order: 1.0, bits 0x3FF0000000000000,
            // is written as 00 00 00 00 00 00 F0 3F.
            uint64_t bits;
            std::memcpy (&bits, &sample, sizeof (bits));
            for (size_t b = 0; b < bytesPerSample; ++b)
                *out++ = static_cast<uint8_t> (bits >> (8 * b));
        }

        return block;
    }

    /** Little-endian doubles; a value that is not finite becomes 0. */
    std::vector<double> bytesToSamples (const uint8_t* in, size_t count)
    {
        std::vector<double> samples (count);

        for (auto& sample : samples)
        {
            uint64_t bits = 0;
            for (size_t b = 0; b < bytesPerSample; ++b)
                bits |= static_cast<uint64_t> (*in++) << (8 * b);

            double value;
            std::memcpy (&value, &bits, sizeof (value));
            // NaN and infinities read from a file are replaced, so no non-finite value reaches the
            // table.
            sample = std::isfinite (value) ? value : 0.0;
        }

        return samples;
    }

    // Truncates toward zero and clamps at the int limits: 3.9 gives 3, 1e12 gives INT_MAX, -1e12
    // gives INT_MIN.
    int saturatingInt (double value)
    {
        if (std::isnan (value))
            return 0;
        if (value >= static_cast<double> (INT_MAX))
            return INT_MAX;
        if (value <= static_cast<double> (INT_MIN))
            return INT_MIN;
        return static_cast<int> (value);
    }

    PresetDeserializeResult failure (const juce::String& message)
    {
        return { false, {}, message };
    }

    juce::String tableSizeMismatch (int expected, const juce::String& got)
    {
        return "Table size mismatch: expected " + juce::String (expected) + ", got " + got;
    }
} // namespace

PresetSerializeResult serializePreset (const std::vector<double>& baseLayer, int tableSize)
{
    PresetSerializeResult result;

    // An empty layer with a negative size passes the first test, as jmax clamps the size to 0, so
    // the sign is checked on its own: -1 with no samples fails.
    if (baseLayer.size() != static_cast<size_t> (juce::jmax (0, tableSize)) || tableSize < 0)
    {
        result.errorMessage = "Base layer size mismatch: expected " + juce::String (tableSize) + ", got " + juce::String (static_cast<juce::int64> (baseLayer.size()));
        return result;
    }

    juce::ValueTree preset (presetType);
    preset.setProperty (formatVersionId, formatVersion, nullptr);

    juce::ValueTree metadata (metadataType);
    metadata.setProperty (nameId, juce::String(), nullptr);
    metadata.setProperty (authorId, "Kestrune", nullptr);
    metadata.setProperty (tagsId, juce::String(), nullptr);
    preset.appendChild (metadata, nullptr);

    juce::ValueTree transferFunction (transferFunctionType);
    transferFunction.setProperty (tableSizeId, tableSize, nullptr);

    const auto raw = samplesToBytes (baseLayer);
    juce::MemoryBlock compressed;
    {
        juce::MemoryOutputStream sink (compressed, false);
        juce::GZIPCompressorOutputStream zlib (sink, compressionLevel);

        // On failure the result keeps success false and carries only the message.
        if (! zlib.write (raw.getData(), raw.getSize()))
        {
            result.errorMessage = "Failed to compress base layer";
            return result;
        }

        zlib.flush();
    }

    juce::ValueTree base (baseLayerType);
    base.setProperty (compressionId, "zlib", nullptr);
    base.setProperty (dataId, std::move (compressed), nullptr);
    transferFunction.appendChild (base, nullptr);
    preset.appendChild (transferFunction, nullptr);

    juce::MemoryOutputStream out (result.data, false);
    // Written in ValueTree's binary stream form.
    preset.writeToStream (out);
    out.flush();

    result.success = true;
    return result;
}

PresetDeserializeResult deserializePreset (const juce::ValueTree& tree, int expectedTableSize)
{
    if (! tree.isValid())
        return failure ("Invalid ValueTree");

    if (! tree.hasType (presetType))
        return failure ("ValueTree is not a Preset type");

    if (const auto version = getPresetFormatVersion (tree); version != formatVersion)
        return failure ("Unsupported format version: " + juce::String (version) + " (expected 3)");

    const auto transferFunction = tree.getChildWithName (transferFunctionType);
    if (! transferFunction.isValid())
        return failure ("Missing transferFunction element");

    const auto base = transferFunction.getChildWithName (baseLayerType);
    if (! base.isValid() || ! base.hasProperty (dataId))
        return failure ("Missing or invalid baseLayer element");

    // A baseLayer without a compression property is taken as uncompressed.
    const auto compression = base.getProperty (compressionId, "none").toString();

    const auto* data = base[dataId].getBinaryData();
    if (data == nullptr)
        return failure ("Failed to extract binary data from baseLayer");

    // A negative expected size counts as zero bytes here and is refused at the count check below.
    const auto expectedBytes = static_cast<size_t> (juce::jmax (0, expectedTableSize)) * bytesPerSample;
    std::vector<uint8_t> payload;

    // For a table of 4096 the capacity is 32768 + 7 = 32775 bytes; a stream that inflates to 32776
    // or more stops at the capacity as tooLarge.
    if (compression == "zlib")
    {
        // Room for the rounding down of a length that is not a whole number of samples, and no more.
        switch (inflateBounded (data->getData(), data->getSize(), expectedBytes + bytesPerSample - 1, payload))
        {
            case InflateOutcome::complete:
                break;
            case InflateOutcome::tooLarge:
                // The message cannot give the real count, as inflating stopped at the capacity.
                return failure (tableSizeMismatch (expectedTableSize, "more than " + juce::String (expectedTableSize)));
            case InflateOutcome::damaged:
                return failure ("Failed to decompress baseLayer data");
        }
    }
    else if (compression == "none")
    {
        const auto* begin = static_cast<const uint8_t*> (data->getData());
        // Uncompressed data has no bound beyond the property's own size; the count check alone
        // decides.
        payload.assign (begin, begin + data->getSize());
    }
    else
    {
        return failure ("Unsupported compression type: " + compression);
    }

    // The count is floored, so 1 to 7 trailing bytes are dropped: 32775 bytes give 4096 samples.
    const auto count = payload.size() / bytesPerSample;
    if (count != static_cast<size_t> (juce::jmax (0, expectedTableSize)) || expectedTableSize < 0)
        return failure (tableSizeMismatch (expectedTableSize, juce::String (static_cast<juce::int64> (count))));

    return { true, bytesToSamples (payload.data(), count), {} };
}

juce::ValueTree readPresetTree (const void* data, size_t numBytes)
{
    ValueTreeScanner scanner (data, numBytes, presetTreeLimits);
    // Any byte left after the first tree makes the result invalid, so bytes holding two trees or
    // trailing data are refused.
    auto tree = scanner.readNextTree();

    if (scanner.getNumBytesRemaining() != 0)
        return {};

    return tree;
}

int getPresetFormatVersion (const juce::ValueTree& tree)
{
    const auto& version = tree[formatVersionId];

    // A double is saturated first, so a stored 1e20 gives INT_MAX rather than an out-of-range
    // conversion; any other value goes through the var's own int conversion, an absent one giving
    // 0.
    if (version.isDouble())
        return saturatingInt (static_cast<double> (version));

    return static_cast<int> (version);
}

} // namespace Service
