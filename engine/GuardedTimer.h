#pragma once

#include <juce_events/juce_events.h>

#include <memory>
#include <mutex>

namespace dsp_core
{

/**
    A juce::Timer that any thread may stop: once stopTicking() returns, no tick is running and
    none will start. Ticks run on the message thread. Derived classes call stopTicking() first
    in their destructors.
*/
class GuardedTimer : public juce::Timer
{
public:
    void timerCallback() final;

    /** Stops the period and waits for a tick running on another thread; any thread. */
    void stopTicking();

    /**
        Stops and destroys a timer. Off the message thread the object itself is destroyed later on
        the message thread, since the framework may be about to call it when it is stopped.
    */
    static void dispose (std::unique_ptr<GuardedTimer> timer);

protected:
    virtual void tick() = 0;

private:
    std::recursive_mutex tickLock;
    bool stopped = false;
};

} // namespace dsp_core
