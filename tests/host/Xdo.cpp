/*
 * Each helper builds an xdotool command line and runs it through the shell. A helper succeeds only
 * when every command it runs exits with status 0. drag and click chain the smaller helpers.
 */
#include "Xdo.h"

#include <cstdlib>

namespace host_test::xdo
{

bool run (const juce::String& arguments)
{
    // The arguments are appended to the command unquoted.
    return std::system (("xdotool " + arguments).toRawUTF8()) == 0;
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

    // The steps use integer division. From x = 0 to x = 10 in 3 steps gives 3, 6 and 10, so the
    // last step lands exactly on to.
    for (int i = 1; i <= steps; ++i)
        if (! moveTo (from + (to - from) * i / steps))
        {
            // The button is released so it is not left held down after a failed move.
            release();
            return false;
        }

    return release();
}

bool key (const juce::String& chord)
{
    return run ("key --clearmodifiers " + chord);
}

} // namespace host_test::xdo
