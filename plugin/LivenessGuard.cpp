/*
 * Each guard owns one shared state. Every wrapped step holds that state too, so the flag and the
 * lock outlive the owner, and the lock orders invalidate against a running step.
 */
#include "plugin/LivenessGuard.h"

LivenessGuard::LivenessGuard()
    : state (std::make_shared<State>())
{
}

LivenessGuard::~LivenessGuard()
{
    invalidate();
}

void LivenessGuard::invalidate()
{
    // The lock is recursive, so a step that destroys its owner on this thread can still re-enter
    // here.
    const std::lock_guard<std::recursive_mutex> lock (state->lock);
    state->alive = false;
}

std::function<void()> LivenessGuard::guard (std::function<void()> step) const
{
    return [s = state, step = std::move (step)]
    {
        const std::lock_guard<std::recursive_mutex> lock (s->lock);

        if (s->alive)
            step();
    };
}
