#pragma once

#include <functional>
#include <memory>
#include <mutex>

/**
    Lets steps posted to the message thread run only while their owner lives. The owner calls
    invalidate() first in its destructor, on whatever thread: it waits for a step already running,
    and no step runs afterwards. Any thread.
*/
class LivenessGuard
{
public:
    LivenessGuard();
    ~LivenessGuard();

    LivenessGuard (const LivenessGuard&) = delete;
    LivenessGuard& operator= (const LivenessGuard&) = delete;

    /** Waits for a running step, then keeps every later one from running. */
    void invalidate();

    /** The step, made to do nothing once the owner is gone. */
    std::function<void()> guard (std::function<void()> step) const;

private:
    struct State
    {
        std::recursive_mutex lock;
        bool alive = true;
    };

    std::shared_ptr<State> state;
};
