#include "engine/LUTRendererThread.h"
#include "engine/LUTBank.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using dsp_core::LUTBank;
using dsp_core::LUTRendererThread;

namespace
{
/** A renderer that records whether its loop returned by itself. */
class ObservedRenderer : public LUTRendererThread
{
public:
    using LUTRendererThread::LUTRendererThread;

    void run() override
    {
        started = true;
        LUTRendererThread::run();
        returned = true;
    }

    std::atomic<bool> started { false }, returned { false };
};

// An idle renderer waits far longer than a stop may take: stopping must wake it, not kill it.
TEST (LUTRendererThread, StopWakesAnIdleRendererSoItsLoopReturns)
{
    auto bank = std::make_unique<LUTBank>();
    ObservedRenderer renderer (*bank, 10 * 60 * 1000);
    renderer.startThread();
    ASSERT_TRUE (test_support::repeatUntil ([&]
                                            { return renderer.started.load(); },
                                            []
                                            { juce::Thread::sleep (1); }));
    juce::Thread::sleep (20); // on into its idle wait

    renderer.stop();
    EXPECT_TRUE (renderer.returned.load());
    EXPECT_FALSE (renderer.isThreadRunning());
}
} // namespace
