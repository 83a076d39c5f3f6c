#pragma once

#include "support/UniqueTemporaryFolder.h"

#include <juce_data_structures/juce_data_structures.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <concepts>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace test_support
{

/** Bytes in the value-tree stream form, written with JUCE's own stream writers (so hostile counts are easy to state). */
class TreeBytes
{
public:
    TreeBytes& text (const char* s)
    {
        out.writeString (s);
        return *this;
    }
    TreeBytes& count (int n)
    {
        out.writeCompressedInt (n);
        return *this;
    }
    TreeBytes& byte (int b)
    {
        out.writeByte (static_cast<char> (b));
        return *this;
    }
    TreeBytes& raw (const void* data, size_t numBytes)
    {
        out.write (data, numBytes);
        return *this;
    }
    TreeBytes& raw (const juce::MemoryBlock& block) { return raw (block.getData(), block.getSize()); }
    /** Bytes as given, such as a compressed int in a form the writer would not choose. */
    TreeBytes& countBytes (std::initializer_list<int> encoded)
    {
        for (auto b : encoded)
            byte (b);
        return *this;
    }

    juce::MemoryBlock block() const { return out.getMemoryBlock(); }

private:
    juce::MemoryOutputStream out;
};

inline juce::MemoryBlock treeToBytes (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return out.getMemoryBlock();
}

inline uint64_t bitsOf (double v)
{
    uint64_t bits;
    std::memcpy (&bits, &v, sizeof (bits));
    return bits;
}

inline juce::MemoryBlock littleEndianDoubles (const std::vector<double>& samples)
{
    juce::MemoryBlock block (samples.size() * 8);
    auto* p = static_cast<uint8_t*> (block.getData());
    for (const auto v : samples)
        for (int b = 0; b < 8; ++b)
            *p++ = static_cast<uint8_t> (bitsOf (v) >> (8 * b));
    return block;
}

/** zlib's own one-shot compressor at the given level. */
inline juce::MemoryBlock zlibCompress (const juce::MemoryBlock& raw, int level)
{
    auto bound = compressBound (static_cast<uLong> (raw.getSize()));
    juce::MemoryBlock out (bound);
    compress2 (static_cast<Bytef*> (out.getData()), &bound, static_cast<const Bytef*> (raw.getData()), static_cast<uLong> (raw.getSize()), level);
    out.setSize (bound);
    return out;
}

/** Inflates a whole zlib stream with zlib's one-shot call, given generous room; nothing when it fails. */
inline std::optional<juce::MemoryBlock> zlibUncompress (const juce::MemoryBlock& compressed, size_t room)
{
    juce::MemoryBlock out (room);
    auto length = static_cast<uLongf> (room);
    if (uncompress (static_cast<Bytef*> (out.getData()), &length, static_cast<const Bytef*> (compressed.getData()), static_cast<uLong> (compressed.getSize())) != Z_OK)
        return std::nullopt;
    out.setSize (length);
    return out;
}

/**
    A file, or a folder, at exactly these path bytes, which need not be UTF-8, removed again by the
    same bytes when it goes: the framework's own walk through a folder cannot take such names.
*/
class EntryAtBytes
{
public:
    enum class Kind
    {
        file,
        folder
    };

    explicit EntryAtBytes (std::string pathBytes, Kind entryKind = Kind::file, const std::string& content = "preset")
        : path (std::move (pathBytes)), kind (entryKind)
    {
        if (kind == Kind::folder)
        {
            made = ::mkdir (path.c_str(), 0755) == 0;
            return;
        }

        const int fd = ::open (path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        made = fd >= 0 && ::write (fd, content.data(), content.size()) == static_cast<ssize_t> (content.size());
        if (fd >= 0)
            ::close (fd);
    }

    ~EntryAtBytes()
    {
        if (kind == Kind::folder)
            ::rmdir (path.c_str());
        else
            ::unlink (path.c_str());
    }

    EntryAtBytes (const EntryAtBytes&) = delete;
    EntryAtBytes& operator= (const EntryAtBytes&) = delete;

    bool wasMade() const noexcept { return made; }
    const std::string& bytes() const noexcept { return path; }

private:
    std::string path;
    Kind kind;
    bool made = false;
};

/** Sets (or, with nullptr, unsets) an environment variable and puts the old value back. */
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable (const char* variableName, const char* value)
        : name (variableName)
    {
        if (const char* old = std::getenv (variableName))
            previous = old;
        apply (value);
    }
    ~ScopedEnvironmentVariable() { apply (previous ? previous->c_str() : nullptr); }

    ScopedEnvironmentVariable (const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator= (const ScopedEnvironmentVariable&) = delete;

private:
    void apply (const char* value)
    {
        if (value != nullptr)
            ::setenv (name.c_str(), value, 1);
        else
            ::unsetenv (name.c_str());
    }

    std::string name;
    std::optional<std::string> previous;
};

} // namespace test_support

/** Rows of a test table print as their names. */
template <typename Row>
requires requires (const Row& row)
{
    {
        row.name
        } -> std::convertible_to<const char*>;
}
void PrintTo (const Row& row, std::ostream* os)
{
    *os << row.name;
}
