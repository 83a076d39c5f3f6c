#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
// Defined in juce_events; runDispatchLoopUntil() is left out of builds without modal loops.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace test_support
{

/** Dispatches messages (timer ticks, posted calls) on the calling message thread for about the given time. */
inline void runMessageLoop (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (juce::jmax (0, milliseconds));

    do
    {
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    } while (juce::Time::getMillisecondCounter() < end);
}

} // namespace test_support
