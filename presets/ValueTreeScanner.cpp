#include "presets/ValueTreeScanner.h"

#include <climits>
#include <cstring>

namespace Service
{
namespace
{
    // Type tags of juce::var's stream form.
    enum Marker : uint8_t
    {
        markerInt = 1,
        markerBoolTrue = 2,
        markerBoolFalse = 3,
        markerDouble = 4,
        markerString = 5,
        markerInt64 = 6,
        markerArray = 7,
        markerBinary = 8,
        markerUndefined = 9
    };

    // The smallest encodings: a one-letter name with its terminator and an empty value; a one-letter
    // type, no properties, no children.
    constexpr size_t minPropertyBytes = 3;
    constexpr size_t minTreeBytes = 4;
    constexpr size_t minArrayElementBytes = 1;

    /**
        Shortest-form UTF-8 of scalar values, without zeros. Looser text reads back as a String
        whose length in UTF-8 differs from its bytes, and the writer then writes a broken stream.
    */
    bool isWellFormedUtf8 (const uint8_t* text, size_t numBytes) noexcept
    {
        for (size_t i = 0; i < numBytes;)
        {
            const auto lead = text[i];

            if (lead != 0 && lead < 0x80)
            {
                ++i;
                continue;
            }

            size_t length;
            uint32_t codePoint, smallest;

            if ((lead & 0xe0) == 0xc0)
                length = 2, codePoint = lead & 0x1fu, smallest = 0x80;
            else if ((lead & 0xf0) == 0xe0)
                length = 3, codePoint = lead & 0x0fu, smallest = 0x800;
            else if ((lead & 0xf8) == 0xf0)
                length = 4, codePoint = lead & 0x07u, smallest = 0x10000;
            else
                return false;

            if (numBytes - i < length)
                return false;

            for (size_t k = 1; k < length; ++k)
            {
                if ((text[i + k] & 0xc0) != 0x80)
                    return false;
                codePoint = (codePoint << 6) | (text[i + k] & 0x3fu);
            }

            if (codePoint < smallest || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
                return false;

            i += length;
        }

        return true;
    }

    /** Walks one tree the way juce::ValueTree::readFromStream and juce::var::readFromStream consume it. */
    class Walker
    {
    public:
        Walker (const uint8_t* begin, const uint8_t* endOfInput, const ValueTreeScanner::Limits& scanLimits) noexcept
            : pos (begin)
            , end (endOfInput)
            , limits (scanLimits)
        {
        }

        bool tree (int depth)
        {
            if (depth > limits.maxDepth || ! countItem() || ! name())
                return false;

            const auto numProperties = count (minPropertyBytes);
            if (! numProperties)
                return false;

            for (size_t i = 0; i < *numProperties; ++i)
                if (! name() || ! value (depth))
                    return false;

            const auto numChildren = count (minTreeBytes);
            if (! numChildren)
                return false;

            for (size_t i = 0; i < *numChildren; ++i)
                if (! tree (depth + 1))
                    return false;

            return true;
        }

        const uint8_t* pos;

    private:
        size_t remaining() const noexcept { return static_cast<size_t> (end - pos); }

        bool countItem() noexcept { return ++items <= limits.maxItems; }

        /** InputStream::readCompressedInt: a length byte (top bit the sign) and up to four little-endian bytes. */
        std::optional<int64_t> compressedInt() noexcept
        {
            if (remaining() < 1)
                return std::nullopt;

            const auto head = *pos++;
            const auto numBytes = static_cast<size_t> (head & 0x7f);

            if (numBytes > 4 || remaining() < numBytes)
                return std::nullopt;

            uint32_t magnitude = 0;
            for (size_t i = 0; i < numBytes; ++i)
                magnitude |= static_cast<uint32_t> (pos[i]) << (8 * i);
            pos += numBytes;

            // The reader casts to int before negating.
            const auto asInt = static_cast<int64_t> (static_cast<int32_t> (magnitude));
            const auto result = (head & 0x80) != 0 ? -asInt : asInt;

            if (result > INT_MAX || result < INT_MIN)
                return std::nullopt;

            return result;
        }

        /** A count that must be non-negative and leave room for that many items of the given least size. */
        std::optional<size_t> count (size_t minBytesEach) noexcept
        {
            const auto n = compressedInt();

            if (! n || *n < 0 || static_cast<size_t> (*n) > remaining() / minBytesEach)
                return std::nullopt;

            return static_cast<size_t> (*n);
        }

        /** InputStream::readString: bytes up to a terminating zero. A tree type or property name, never empty. */
        bool name() noexcept
        {
            const auto* terminator = static_cast<const uint8_t*> (std::memchr (pos, 0, remaining()));

            if (terminator == nullptr || terminator == pos || ! isWellFormedUtf8 (pos, static_cast<size_t> (terminator - pos)))
                return false;

            pos = terminator + 1;
            return true;
        }

        /** var::readFromStream: a size, then a tag and a payload whose length must match what the reader takes. */
        bool value (int depth)
        {
            if (! countItem())
                return false;

            const auto numBytes = compressedInt();

            if (! numBytes || *numBytes < 0 || static_cast<size_t> (*numBytes) > remaining())
                return false;

            if (*numBytes == 0)
                return true; // void

            const auto marker = *pos++;
            const auto payload = static_cast<size_t> (*numBytes - 1);

            switch (marker)
            {
                case markerInt:
                    return skip (payload, payload == 4);
                case markerInt64:
                case markerDouble:
                    return skip (payload, payload == 8);
                case markerBoolTrue:
                case markerBoolFalse:
                case markerUndefined:
                    return payload == 0;
                case markerBinary:
                    return skip (payload, true);
                case markerString:
                    return skip (payload, isTerminatedText (payload));
                case markerArray:
                    return array (payload, depth + 1);
                default:
                    return false;
            }
        }

        /** The writer's string payload: UTF-8 followed by a single zero. */
        bool isTerminatedText (size_t payload) const noexcept
        {
            return payload >= 1 && pos[payload - 1] == 0 && isWellFormedUtf8 (pos, payload - 1);
        }

        bool skip (size_t payload, bool wellFormed) noexcept
        {
            if (! wellFormed)
                return false;

            pos += payload;
            return true;
        }

        /** The reader ignores an array's size and reads a count and the elements: they must fill the size exactly. */
        bool array (size_t payload, int depth)
        {
            if (depth > limits.maxDepth)
                return false;

            const auto* const outerEnd = end;
            const auto* const arrayEnd = pos + payload;
            end = arrayEnd;

            auto ok = false;
            if (const auto numElements = count (minArrayElementBytes))
            {
                ok = true;
                for (size_t i = 0; ok && i < *numElements; ++i)
                    ok = value (depth);
            }

            ok = ok && pos == arrayEnd;
            end = outerEnd;
            return ok;
        }

        const uint8_t* end;
        const ValueTreeScanner::Limits& limits;
        size_t items = 0;
    };
} // namespace

ValueTreeScanner::ValueTreeScanner (const void* data, size_t numBytes, Limits scanLimits) noexcept
    : bytes (static_cast<const uint8_t*> (data))
    , size (data != nullptr ? numBytes : 0)
    , limits (scanLimits)
{
}

std::optional<size_t> ValueTreeScanner::measureNextTree() const
{
    if (size > limits.maxTotalBytes || size > static_cast<size_t> (INT_MAX) || position >= size)
        return std::nullopt;

    Walker walker (bytes + position, bytes + size, limits);

    if (! walker.tree (1))
        return std::nullopt;

    return static_cast<size_t> (walker.pos - (bytes + position));
}

juce::ValueTree ValueTreeScanner::readNextTree()
{
    const auto length = measureNextTree();

    if (! length)
        return {};

    juce::MemoryInputStream input (bytes + position, *length, false);
    auto tree = juce::ValueTree::readFromStream (input);

    if (! tree.isValid() || input.getPosition() != static_cast<juce::int64> (*length))
        return {};

    position += *length;
    return tree;
}

} // namespace Service
