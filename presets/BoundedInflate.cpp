/*
 * Inflates a zlib stream in one Z_FINISH call into a buffer of exactly the capacity. It then reads
 * zlib's result, the leftover input and the free output to tell a finished, damaged or oversized
 * stream apart.
 */
#include "presets/BoundedInflate.h"

#include <zlib.h>

#include <climits>

namespace Service
{

InflateOutcome inflateBounded (const void* data, size_t numBytes, size_t capacity, std::vector<uint8_t>& output)
{
    output.clear();

    // zlib counts in uInt, so larger sizes cannot be passed to it.
    if (numBytes > UINT_MAX || capacity > UINT_MAX)
        return InflateOutcome::damaged;

    output.resize (capacity);

    z_stream stream {};
    if (inflateInit (&stream) != Z_OK)
        return InflateOutcome::damaged;

    stream.next_in = static_cast<Bytef*> (const_cast<void*> (data));
    stream.avail_in = static_cast<uInt> (numBytes);
    uint8_t unused = 0; // zlib wants somewhere to write even when there is no room
    stream.next_out = capacity > 0 ? output.data() : &unused;
    stream.avail_out = static_cast<uInt> (capacity);

    const auto result = inflate (&stream, Z_FINISH);
    const auto produced = static_cast<size_t> (stream.total_out);
    const auto unreadInput = stream.avail_in;
    const auto outputFull = stream.avail_out == 0;
    inflateEnd (&stream);

    output.resize (produced);

    if (result == Z_STREAM_END)
        return unreadInput == 0 ? InflateOutcome::complete : InflateOutcome::damaged;

    // A full buffer without a stream end means more output was waiting; otherwise the input ran
    // out first.
    if ((result == Z_OK || result == Z_BUF_ERROR) && outputFull)
        return InflateOutcome::tooLarge;

    return InflateOutcome::damaged;
}

} // namespace Service
