#pragma once

#include <juce_core/juce_core.h>

#include <unistd.h>

namespace test_support
{

/**
    Creates and returns a new, empty folder in the temporary directory. The name carries the
    process id, so test processes that CTest runs side by side never pick the same folder.
*/
inline juce::File makeUniqueTemporaryFolder (const juce::String& prefix)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile (prefix + "-" + juce::String (static_cast<int> (getpid())), "", false);
    folder.createDirectory();
    return folder;
}

/** A folder under the system's temporary folder, removed with everything in it (links are not followed). */
class TemporaryFolder
{
public:
    TemporaryFolder()
        : folder (makeUniqueTemporaryFolder ("veltrane-test"))
    {
    }
    ~TemporaryFolder() { folder.deleteRecursively(); }

    TemporaryFolder (const TemporaryFolder&) = delete;
    TemporaryFolder& operator= (const TemporaryFolder&) = delete;

    const juce::File& get() const noexcept { return folder; }

private:
    juce::File folder;
};

} // namespace test_support
