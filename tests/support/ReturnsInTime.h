#pragma once

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

namespace test_support
{

/**
    Runs call on a thread of its own and waits until it returns. A call still running after
    eventTimeoutMs hangs for good: the failure is reported and the process ends at once, because
    the stuck thread can neither be stopped nor outlived by the objects it uses.
*/
inline void expectReturns (const char* what, std::function<void()> call)
{
    auto returned = std::make_shared<juce::WaitableEvent>();
    std::thread caller ([call = std::move (call), returned]
                        {
                            call();
                            returned->signal(); });

    if (! returned->wait (eventTimeoutMs))
    {
        ADD_FAILURE() << what << " did not return";
        std::fflush (stdout);
        std::fflush (stderr);
        std::_Exit (EXIT_FAILURE);
    }

    caller.join();
}

} // namespace test_support
