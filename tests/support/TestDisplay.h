#pragma once

#include <cstdlib>
#include <cstring>

namespace test_support
{

/** The DISPLAY of a test program that runs without one: a name that no X server can answer to. */
inline constexpr const char* unreachableDisplay = "none";

/**
    Call first in a test program's main. Without a DISPLAY the framework falls back to ":0", to
    whatever server runs there (a desktop, another run's Xvfb) and dies when it goes away; an
    unreachable name keeps the program off every X server.
*/
inline void keepOffUnrelatedXServers()
{
    if (const char* display = std::getenv ("DISPLAY"); display == nullptr || display[0] == '\0')
        setenv ("DISPLAY", unreachableDisplay, 1);
}

/** True when the program was given an X display of its own (scripts/with-display.sh). */
inline bool hasDisplay()
{
    const char* display = std::getenv ("DISPLAY");
    return display != nullptr && display[0] != '\0' && std::strcmp (display, unreachableDisplay) != 0;
}

} // namespace test_support
