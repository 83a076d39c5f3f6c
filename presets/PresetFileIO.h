#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>

namespace Service
{

/** Reading and writing preset files, which may be anything a user dropped into a folder. Any thread. */
class PresetFileIO
{
public:
    /**
        The whole content of a regular file (a link is followed to one) of at most maxBytes,
        exactly as many bytes as the file holds; nothing for a folder, FIFO, device or socket,
        a larger file, or a read that comes up short or long. Never blocks on a FIFO.
    */
    static std::optional<juce::MemoryBlock> readRegularFile (const juce::File& file, size_t maxBytes);

    /**
        Writes the bytes to a temporary file beside the target, then moves it over the target.
        False, with the target untouched, when there are no bytes or any step fails.
    */
    static bool replaceWithData (const juce::File& target, const juce::MemoryBlock& data);
};

} // namespace Service
