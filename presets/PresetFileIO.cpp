#include "presets/PresetFileIO.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Service
{
namespace
{
    using FileStatus = struct stat;

    /** Closes a file descriptor when it goes out of scope. */
    struct ScopedDescriptor
    {
        explicit ScopedDescriptor (int fileDescriptor) noexcept
            : fd (fileDescriptor)
        {
        }
        ~ScopedDescriptor()
        {
            if (fd >= 0)
                ::close (fd);
        }
        ScopedDescriptor (const ScopedDescriptor&) = delete;
        ScopedDescriptor& operator= (const ScopedDescriptor&) = delete;

        int fd;
    };

    bool isSmallRegularFile (const FileStatus& info, size_t maxBytes) noexcept
    {
        return S_ISREG (info.st_mode) && info.st_size >= 0 && static_cast<unsigned long long> (info.st_size) <= maxBytes;
    }

    /** Reads up to numBytes, retrying after interruptions; the count read, or -1 on error. */
    ssize_t readFully (int fd, char* destination, size_t numBytes) noexcept
    {
        size_t done = 0;

        while (done < numBytes)
        {
            const auto n = ::read (fd, destination + done, numBytes - done);

            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return -1;
            if (n == 0)
                break;

            done += static_cast<size_t> (n);
        }

        return static_cast<ssize_t> (done);
    }
} // namespace

std::optional<juce::MemoryBlock> PresetFileIO::readRegularFile (const juce::File& file, size_t maxBytes)
{
    const auto path = file.getFullPathName();
    FileStatus info {};

    // Looked at before opening, so nothing but a small regular file is ever opened; checked again
    // on the open descriptor in case the path changed in between.
    if (path.isEmpty() || ::stat (path.toRawUTF8(), &info) != 0 || ! isSmallRegularFile (info, maxBytes))
        return std::nullopt;

    const ScopedDescriptor descriptor (::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));

    if (descriptor.fd < 0 || ::fstat (descriptor.fd, &info) != 0 || ! isSmallRegularFile (info, maxBytes))
        return std::nullopt;

    const auto size = static_cast<size_t> (info.st_size);
    juce::MemoryBlock block (size);
    char extra;

    if (readFully (descriptor.fd, static_cast<char*> (block.getData()), size) != static_cast<ssize_t> (size)
        || readFully (descriptor.fd, &extra, 1) != 0)
        return std::nullopt;

    return block;
}

bool PresetFileIO::replaceWithData (const juce::File& target, const juce::MemoryBlock& data)
{
    if (data.isEmpty() || target == juce::File())
        return false;

    const juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    {
        // Unbuffered, so a short write is reported by write() itself.
        juce::FileOutputStream out (temporary.getFile(), 0);

        if (out.failedToOpen() || ! out.write (data.getData(), data.getSize()))
            return false;

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}

} // namespace Service
