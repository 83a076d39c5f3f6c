#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace Service
{

/**
    Checks bytes in JUCE's binary value-tree form before juce::ValueTree::readFromStream sees them.
    That reader trusts every count and size in its input and recurses without limit; the scanner
    walks the same grammar with bounds on nesting depth, item count and total size, checks each
    count against the bytes that remain, and gives the exact length of each tree, so trees written
    back to back are read one at a time and only accepted bytes are parsed. Any thread.
*/
class ValueTreeScanner
{
public:
    struct Limits
    {
        /** Inputs larger than this are refused as a whole. */
        size_t maxTotalBytes;
        /** Trees and arrays nested inside one another; the outermost tree is depth 1. */
        int maxDepth;
        /** Trees, properties and array elements within one tree. */
        size_t maxItems;
    };

    static constexpr Limits defaultLimits { 8 * 1024 * 1024, 32, 65536 };

    /** Scans the given bytes (not copied: they must outlive the scanner) from position 0. */
    ValueTreeScanner (const void* data, size_t numBytes, Limits limits = defaultLimits) noexcept;

    /** Exact length of the tree at the current position, or nothing when the bytes there are not one well-formed tree within the limits. */
    std::optional<size_t> measureNextTree() const;

    /** Reads the tree at the current position and moves past it; an invalid tree, with the position unchanged, when the scan refuses it. */
    juce::ValueTree readNextTree();

    size_t getPosition() const noexcept { return position; }
    size_t getNumBytesRemaining() const noexcept { return size - position; }

private:
    const uint8_t* bytes;
    size_t size;
    Limits limits;
    size_t position = 0;
};

} // namespace Service
