#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Service
{

/** How a bounded inflate ended. */
enum class InflateOutcome
{
    complete, // the whole stream, checksum verified, fitted in the capacity
    damaged, // bad header, data or checksum, truncated, or followed by extra bytes
    tooLarge // the stream holds more than the capacity
};

/**
    Inflates one complete zlib stream (RFC 1950) into at most `capacity` bytes with zlib's own
    inflate, so a damaged stream is told from a finished one and a stream that inflates past the
    capacity is stopped there. `output` holds the inflated bytes (only meaningful when complete).
    Any thread.
*/
InflateOutcome inflateBounded (const void* data, size_t numBytes, size_t capacity, std::vector<uint8_t>& output);

} // namespace Service
