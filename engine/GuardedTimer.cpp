#include "engine/GuardedTimer.h"

namespace dsp_core
{

void GuardedTimer::timerCallback()
{
    const std::lock_guard<std::recursive_mutex> lock (tickLock);

    if (! stopped)
        tick();
}

void GuardedTimer::stopTicking()
{
    stopTimer();

    // A tick already past the framework's list finishes before this lock is taken; later ones see the flag.
    const std::lock_guard<std::recursive_mutex> lock (tickLock);
    stopped = true;
}

void GuardedTimer::dispose (std::unique_ptr<GuardedTimer> timer)
{
    if (timer == nullptr)
        return;

    timer->stopTicking();

    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

    if (messageManager == nullptr || messageManager->isThisTheMessageThread())
        return;

    std::shared_ptr<GuardedTimer> pending (std::move (timer));
    juce::MessageManager::callAsync ([pending] {});
}

} // namespace dsp_core
