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

/** Dispatches one waiting message (a timer tick, a posted call), or sleeps a millisecond when there is none. */
inline void dispatchOneMessage()
{
    if (! juce::dispatchNextMessageOnSystemQueue (true))
        juce::Thread::sleep (1);
}

/** Dispatches messages on the calling message thread for about the given time. */
inline void runMessageLoop (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (juce::jmax (0, milliseconds));

    do
    {
        dispatchOneMessage();
    } while (juce::Time::getMillisecondCounter() < end);
}

/**
    Runs step until the condition holds, checking it before each step; false when it still fails
    after the time-out. For loops that go on until the events they need have happened.
*/
inline bool repeatUntil (const std::function<bool()>& condition, const std::function<void()>& step, int timeoutMs = eventTimeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (juce::jmax (0, timeoutMs));

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;

        step();
    }

    return true;
}

/** Dispatches messages until the condition holds; false when it still fails after the time-out. */
inline bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMs = eventTimeoutMs)
{
    return repeatUntil (condition, dispatchOneMessage, timeoutMs);
}

} // namespace test_support
