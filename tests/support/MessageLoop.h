#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace juce
{
// Defined in juce_events; runDispatchLoopUntil() is left out of builds without modal loops.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace test_support
{

/** Time-out for waits on events: generous, so that only a real fault runs into it. */
constexpr int eventTimeoutMs = 30000;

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

/** Dispatches messages until the condition holds; false when it still fails after the time-out. */
inline bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMs = eventTimeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (juce::jmax (0, timeoutMs));

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;

        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }

    return true;
}

} // namespace test_support
