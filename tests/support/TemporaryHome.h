/*
 * Replaces HOME with a fresh folder for the object's lifetime. The constructor remembers the old
 * value and sets the new one; the destructor restores HOME, or unsets it, and only then deletes
 * the folder. Copying is deleted, so exactly one object restores HOME.
 */
#pragma once

#include "support/UniqueTemporaryFolder.h"

#include <juce_core/juce_core.h>

#include <cstdlib>

namespace test_support
{

/** Points HOME at a fresh temporary folder while it lives, so per-user folders land there. */
class TemporaryHome
{
public:
    TemporaryHome()
        : folder (makeUniqueTemporaryFolder ("veltrane-home"))
    {
        if (const char* home = std::getenv ("HOME"))
            previous = home;

        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryHome()
    {
        // A HOME that was unset or empty is unset again rather than restored as an empty string.
        if (previous.isNotEmpty())
            setenv ("HOME", previous.toRawUTF8(), 1);
        else
            unsetenv ("HOME");

        folder.deleteRecursively();
    }

    TemporaryHome (const TemporaryHome&) = delete;
    TemporaryHome& operator= (const TemporaryHome&) = delete;

    const juce::File& getFolder() const noexcept { return folder; }

private:
    juce::File folder;
    juce::String previous;
};

} // namespace test_support
