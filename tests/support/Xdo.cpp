/*
 * Drives xdotool in two ways. run hands one command line to the shell and reports only whether it
 * exited with 0. output starts xdotool as a child process with each argument kept separate and
 * returns its trimmed standard output. The pointer and key helpers are built on run, and the
 * window queries on output.
 */
#include "support/Xdo.h"

#include <cstdlib>

namespace test_support::xdo
{

bool run (const juce::String& arguments)
{
    return std::system (("xdotool " + arguments).toRawUTF8()) == 0;
}

juce::String output (const juce::StringArray& arguments)
{
    juce::StringArray command { "xdotool" };
    command.addArray (arguments);
    juce::ChildProcess xdotool;
    if (! xdotool.start (command, juce::ChildProcess::wantStdOut))
        return {};
    const auto printed = xdotool.readAllProcessOutput();
    // The printed text counts only if the process ends within 10 seconds with exit code 0;
    // otherwise the result is an empty string.
    return xdotool.waitForProcessToFinish (10000) && xdotool.getExitCode() == 0 ? printed.trim() : juce::String();
}

juce::String focusedWindowName()
{
    return output ({ "getwindowfocus", "getwindowname" });
}

bool windowIsShown (const juce::String& name)
{
    return output ({ "search", "--onlyvisible", "--name", "^" + name + "$" }).isNotEmpty();
}

bool moveTo (juce::Point<int> screenPosition)
{
    return run ("mousemove " + juce::String (screenPosition.x) + " " + juce::String (screenPosition.y));
}

bool press (int button)
{
    return run ("mousedown " + juce::String (button));
}

bool release (int button)
{
    return run ("mouseup " + juce::String (button));
}

bool click (juce::Point<int> screenPosition, int button)
{
    return moveTo (screenPosition) && run ("click " + juce::String (button));
}

bool drag (juce::Point<int> from, juce::Point<int> to, int steps)
{
    if (! moveTo (from) || ! press())
        return false;

    for (int i = 1; i <= steps; ++i)
        if (! moveTo (from + (to - from) * i / steps))
        {
            // The button is let go before giving up, so a failed move does not leave it held down.
            release();
            return false;
        }

    return release();
}

bool key (const juce::String& chord)
{
    return run ("key --clearmodifiers " + chord);
}

} // namespace test_support::xdo
