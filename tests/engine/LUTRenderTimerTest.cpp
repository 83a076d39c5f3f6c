/*
 * Tests the path from the editable LayeredTransferFunction model to the LUTBank. LUTRenderTimer's
 * timerCallback posts a LUTRenderRequest copied from the model whenever the model's version has
 * moved on. LUTRendererThread queues at most three waiting requests, and draining renders only the
 * newest into the bank's write slot. The renderer is never started, so
 * EngineTestAccess::drainAndRender does that work on the test thread.
 */
#include "engine/LUTRenderTimer.h"
#include "engine/LUTBank.h"
#include "engine/LUTRendererThread.h"
#include "engine/LayeredTransferFunction.h"
#include "support/EngineTestAccess.h"

#include <gtest/gtest.h>

#include <memory>

using dsp_core::EngineTestAccess;
using dsp_core::LayeredTransferFunction;
using dsp_core::LUTBank;
using dsp_core::LUTBuffer;
using dsp_core::LUTRendererThread;
using dsp_core::LUTRenderRequest;
using dsp_core::LUTRenderTimer;

namespace
{
/** A model, a bank and a renderer that is not started, so the test drains the queue itself. */
class LUTRenderTimerTest : public ::testing::Test
{
protected:
    const LUTBuffer& writeTable() const { return bank->getTable (bank->getWriteIndex()); }

    LayeredTransferFunction model { LUTBuffer::size, -1.0, 1.0 };
    // The bank is declared before the renderer and the timer that refer to it, so it is built
    // first and destroyed last.
    std::unique_ptr<LUTBank> bank = std::make_unique<LUTBank>();
    LUTRendererThread renderer { *bank };
    LUTRenderTimer timer { model, renderer };
};

TEST_F (LUTRenderTimerTest, EditsBetweenTwoTicksPostOneRequestAndAnUnchangedModelNone)
{
    timer.start();
    // start() sets a 50 ms interval. The tests call timerCallback directly instead of waiting for
    // it.
    EXPECT_EQ (timer.getTimerInterval(), 50);

    // Ten edits before one tick produce a single request. A second tick with no edits in between
    // posts nothing.
    for (int i = 0; i < 10; ++i)
        model.setBaseLayerValue (i, 0.5);

    timer.timerCallback();
    EXPECT_EQ (renderer.getNumWaitingRequests(), 1);
    EXPECT_EQ (timer.getLastPostedVersion(), model.getVersion());

    timer.timerCallback();
    EXPECT_EQ (renderer.getNumWaitingRequests(), 1);
}

TEST_F (LUTRenderTimerTest, APostRefusedByAFullQueueIsRetriedWithTheCurrentVersion)
{
    for (int i = 0; i < 3; ++i)
    {
        model.setCoefficient (2, 0.1 * i);
        timer.timerCallback();
    }
    // Each of the three edits changed the version, so three requests fill the queue.
    ASSERT_EQ (renderer.getNumWaitingRequests(), 3);

    model.setCoefficient (2, 0.7);
    const auto postedBefore = timer.getLastPostedVersion();
    // The fourth post is refused. The last posted version stays put, while the last seen version
    // advances to the model's.
    timer.timerCallback();
    EXPECT_EQ (renderer.getNumWaitingRequests(), 3);
    EXPECT_EQ (timer.getLastPostedVersion(), postedBefore);
    EXPECT_EQ (timer.getLastSeenVersion(), model.getVersion());

    EngineTestAccess::drainAndRender (renderer);
    EXPECT_EQ (renderer.getNumWaitingRequests(), 0);

    // Once the queue is drained, the next edited version is posted, then rendered into the write
    // slot.
    model.setCoefficient (3, 0.2);
    timer.timerCallback();
    EXPECT_EQ (renderer.getNumWaitingRequests(), 1);

    EngineTestAccess::drainAndRender (renderer);
    EXPECT_TRUE (bank->isLutReady());
    EXPECT_EQ (writeTable().version, model.getVersion());
}

TEST_F (LUTRenderTimerTest, PostNowPostsWhateverTheVersion)
{
    // postNow does not check whether the version changed, so two calls queue two requests of the
    // same version.
    EXPECT_TRUE (timer.postNow());
    EXPECT_TRUE (timer.postNow());
    EXPECT_EQ (renderer.getNumWaitingRequests(), 2);
    EXPECT_EQ (timer.getLastPostedVersion(), model.getVersion());
}

TEST_F (LUTRenderTimerTest, ARequestCopiesTheModel)
{
    model.setBaseLayerValue (5, 0.125);
    model.setCoefficient (0, 0.5);
    model.setCoefficient (40, -0.25);
    model.getSplineLayer().setAnchors ({ { -1.0, 0.0, false, 0.0 }, { 1.0, 1.0, false, 0.0 } });
    model.setNormalizationEnabled (false);
    model.setNormalizationFrozen (true);
    model.updateNormalization();

    // buildRequest copies the base table, coefficients 0 to 40, the spline anchors, both
    // normalisation flags, the render mode and the version.
    auto request = std::make_unique<LUTRenderRequest>();
    EngineTestAccess::buildRequest (timer, *request);

    EXPECT_EQ (request->table[5], 0.125);
    EXPECT_EQ (request->table[6], model.getBaseLayerValue (6));
    EXPECT_EQ (request->coefficients[0], 0.5);
    EXPECT_EQ (request->coefficients[40], -0.25);
    EXPECT_EQ (request->anchors.size(), 2u);
    EXPECT_FALSE (request->normalizationEnabled);
    EXPECT_TRUE (request->normalizationFrozen);
    EXPECT_EQ (request->renderMode, 1);
    EXPECT_EQ (request->version, model.getVersion());

    struct
    {
        LayeredTransferFunction::RenderMode mode;
        double expectedScalar;
    } const cases[] = { { LayeredTransferFunction::RenderMode::Harmonic, 0.5 },
                        { LayeredTransferFunction::RenderMode::Base, 1.0 },
                        { LayeredTransferFunction::RenderMode::Spline, 1.0 } };

    model.setNormalizationEnabled (true);
    model.setCoefficient (1, 2.0);
    model.setCoefficient (0, 0.0);
    model.setCoefficient (40, 0.0);
    model.updateNormalization(); // peak 2: stores 0.5

    // Only Harmonic mode passes the stored normalisation scalar on. Base and Spline requests carry
    // 1.
    for (const auto& c : cases)
    {
        model.setRenderMode (c.mode);
        EngineTestAccess::buildRequest (timer, *request);
        EXPECT_EQ (request->normalizationScalar, c.expectedScalar) << static_cast<int> (c.mode);
        EXPECT_EQ (request->renderMode, static_cast<int> (c.mode));
    }
}

//==============================================================================
TEST (LUTRendererThread, DrainingRendersOnlyTheNewestOfTheWaitingRequests)
{
    auto bank = std::make_unique<LUTBank>();
    LUTRendererThread renderer (*bank);
    EXPECT_EQ (renderer.getThreadName(), "LUTRendererThread");

    auto request = std::make_unique<LUTRenderRequest>();
    request->renderMode = static_cast<int32_t> (LayeredTransferFunction::RenderMode::Base);

    // Each version fills the table with its own number, so the written table shows which request
    // was rendered. The fourth post finds the queue full.
    for (uint64_t version = 1; version <= 4; ++version)
    {
        request->table.fill (static_cast<double> (version));
        request->version = version;
        EXPECT_EQ (renderer.postRequest (*request), version <= 3) << "three requests wait at most";
    }

    // v1 and v2 are discarded, and only v3, the newest waiting request, is written. In Base mode
    // its table values arrive unchanged at both ends.
    EngineTestAccess::drainAndRender (renderer);

    const auto& written = bank->getTable (bank->getWriteIndex());
    EXPECT_TRUE (bank->isLutReady());
    EXPECT_EQ (written.version, 3u);
    EXPECT_EQ (written.table[0], 3.0);
    EXPECT_EQ (written.table[LUTBuffer::size - 1], 3.0);
    EXPECT_EQ (renderer.getNumWaitingRequests(), 0);
}
} // namespace
