/*
 * Tests TransferFunctionEngine as the model, the renderer and the LUTBank work together. It checks
 * the identity tables and display curve the engine starts with, and the normalisation scale each
 * renderer and the display apply in each mode. It checks that non-finite model values are kept out
 * of the output, and that the engine can be destroyed or started from a host thread while its
 * timers tick on the message thread. It also checks that bursts of edits always end on the newest
 * table. The helpers play the audio thread with single-frame blocks, and the test thread runs the
 * message loop itself, so timers only fire while it does.
 */
#include "engine/TransferFunctionEngine.h"
#include "engine/LUTBank.h"
#include "engine/SplineFitter.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

using dsp_core::LayeredTransferFunction;
using dsp_core::LUTBank;
using dsp_core::LUTBuffer;
using dsp_core::TransferFunctionEngine;
using RenderMode = LayeredTransferFunction::RenderMode;

namespace
{
constexpr int curveSize = TransferFunctionEngine::displayCurveSize;

using test_support::runMessageLoop;
using test_support::runMessageLoopUntil;

/** Acts as the audio thread for one frame: takes a waiting table. True when one was taken. */
bool takeWaitingTable (LUTBank& bank)
{
    // A one-frame silent block is enough for the bank to take a waiting table; a change of current
    // index shows one was taken.
    const int before = bank.getCurrentIndex();
    juce::AudioBuffer<double> buffer (1, 1);
    buffer.clear();
    bank.processBlock (buffer);
    return bank.getCurrentIndex() != before;
}

/** Runs the message loop until a table is waiting, then takes it; false when none comes. */
bool waitForAndTakeTable (LUTBank& bank)
{
    // Because of && the frame is processed only once a table is waiting.
    return runMessageLoopUntil ([&]
                                { return bank.isLutReady(); })
           && takeWaitingTable (bank);
}

/** Every base sample set to value, in one batch: the version rises by exactly one. */
void fillBase (LayeredTransferFunction& model, double value)
{
    const LayeredTransferFunction::BatchScope batch (model);
    for (int j = 0; j < model.getTableSize(); ++j)
        model.setBaseLayerValue (j, value);
}

//==============================================================================
TEST (TransferFunctionEngine, StartsWithIdentityTablesAndCurveAndRendersTheInitialModelOnStart)
{
    TransferFunctionEngine engine;
    auto& bank = engine.getLUTBank();

    // Before startRendering no table is waiting.
    EXPECT_FALSE (bank.isLutReady());
    for (int i = 0; i < curveSize; ++i)
        EXPECT_EQ (engine.getVisualizerCurve()[i], i / 1023.0 * 2.0 - 1.0);

    int callbacks = 0;
    engine.setVisualizerCallback ([&]
                                  { ++callbacks; });
    engine.startRendering();
    // startRendering fills the curve and runs the callback once before it returns.
    EXPECT_EQ (callbacks, 1) << "start fills the curve and calls back";

    ASSERT_TRUE (waitForAndTakeTable (bank));
    const auto& table = bank.getCurrentTable();
    // The first table renders the untouched model, at version 0, as the identity.
    EXPECT_EQ (table.version, 0u);
    // Samples every 91st entry against its own x.
    for (int j = 0; j < LUTBuffer::size; j += 91)
        EXPECT_NEAR (table.table[static_cast<size_t> (j)], LUTBuffer::xAt (j), 1e-12);
    for (int i = 0; i < curveSize; i += 31)
        EXPECT_NEAR (engine.getVisualizerCurve()[i], i / 1023.0 * 2.0 - 1.0, 1e-3);

    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return callbacks >= 3; }))
        << "the display timer calls back on its ticks";

    // An empty function removes the callback, so later ticks must not raise the count.
    engine.setVisualizerCallback ({});
    const int afterRemoval = callbacks;
    runMessageLoop (30);
    EXPECT_EQ (callbacks, afterRemoval);
}

//==============================================================================
enum class Normalisation
{
    // In configure, off disables normalisation, on enables it, and frozen enables it and also
    // freezes it.
    off,
    on,
    frozen
};

struct ScaleCase
{
    RenderMode mode;
    Normalisation normalisation;
    // The scale expected from the renderer thread, from renderSynchronously and from the display
    // curve at start.
    double rendererScale, synchronousScale, displayScale;
};

/** Configures a curve that peaks at 2 in the given mode; the stored scalar is 0.25. */
void configure (LayeredTransferFunction& model, const ScaleCase& c)
{
    // The stored scalar is computed while coefficient 1 is 4, and the coefficient is then halved,
    // so a frozen scalar is stale against the live curve.
    model.setCoefficient (1, 4.0);
    model.updateNormalization();
    model.setCoefficient (1, 2.0);

    {
        const LayeredTransferFunction::BatchScope batch (model);
        for (int j = 0; j < model.getTableSize(); ++j)
            model.setBaseLayerValue (j, 2.0 * model.indexToX (j));
    }

    std::vector<dsp_core::SplineAnchor> anchors { { -1.0, -2.0, false, 0.0 }, { 0.0, 0.3, false, 0.0 }, { 1.0, 2.0, false, 0.0 } };
    dsp_core::SplineFitter::computeTangentsFritschCarlson (anchors, {});
    model.getSplineLayer().setAnchors (anchors);
    model.bumpVersion();

    model.setNormalizationEnabled (c.normalisation != Normalisation::off);
    model.setNormalizationFrozen (c.normalisation == Normalisation::frozen);
    model.setRenderMode (c.mode);
}

TEST (TransferFunctionEngine, RenderersAndDisplayCurveApplyTheNormalisationScaleByMode)
{
    const ScaleCase cases[] = {
        { RenderMode::Harmonic, Normalisation::off, 1.0, 1.0, 1.0 },
        { RenderMode::Harmonic, Normalisation::on, 0.5, 0.5, 0.5 },
        { RenderMode::Harmonic, Normalisation::frozen, 0.25, 0.5, 0.25 },
        { RenderMode::Base, Normalisation::off, 1.0, 1.0, 1.0 },
        { RenderMode::Base, Normalisation::on, 1.0, 1.0, 1.0 },
        { RenderMode::Base, Normalisation::frozen, 1.0, 1.0, 1.0 },
        { RenderMode::Spline, Normalisation::off, 1.0, 1.0, 1.0 },
        { RenderMode::Spline, Normalisation::on, 1.0, 1.0, 1.0 },
        { RenderMode::Spline, Normalisation::frozen, 1.0, 1.0, 1.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mode " << static_cast<int> (c.mode) << ", normalisation " << static_cast<int> (c.normalisation));

        TransferFunctionEngine engine;
        auto& model = engine.getTransferFunction();
        auto& bank = engine.getLUTBank();
        // At 20 Hz a fade is one frame long.
        bank.setSampleRate (20.0); // one-frame fades
        configure (model, c);

        // The expected curve: the model's own output at the given scale, whose peak is 2 * scale.
        const auto expectTable = [&] (const LUTBuffer& table, double scale)
        {
            EXPECT_EQ (table.version, model.getVersion());
            double peak = 0.0;
            for (int j = 0; j < LUTBuffer::size; ++j)
            {
                const double x = LUTBuffer::xAt (j);
                ASSERT_NEAR (table.table[static_cast<size_t> (j)], model.evaluateForMode (x, scale), 1e-12) << "entry " << j;
                peak = std::max (peak, std::abs (table.table[static_cast<size_t> (j)]));
            }
            // With the peak at 2, a scale of 0.5 brings it to 1 and a scale of 0.25 to 0.5.
            EXPECT_NEAR (peak, 2.0 * scale, 1e-9);
        };

        engine.startRendering();

        std::vector<double> display (engine.getVisualizerCurve(), engine.getVisualizerCurve() + curveSize);
        for (int i = 0; i < curveSize; ++i)
            ASSERT_NEAR (display[static_cast<size_t> (i)], model.evaluateForMode (i / 1023.0 * 2.0 - 1.0, c.displayScale), 1e-12) << "display " << i;

        ASSERT_TRUE (waitForAndTakeTable (bank));
        expectTable (bank.getCurrentTable(), c.rendererScale);

        // A second one-frame block ends the fade, so the synchronous table can be taken next.
        takeWaitingTable (bank); // ends the one-frame fade
        engine.renderSynchronously();
        ASSERT_TRUE (takeWaitingTable (bank));
        expectTable (bank.getCurrentTable(), c.synchronousScale);

        for (int i = 0; i < curveSize; ++i)
            ASSERT_NEAR (engine.getVisualizerCurve()[i], model.evaluateForMode (i / 1023.0 * 2.0 - 1.0, c.synchronousScale), 1e-12) << "curve " << i;
    }
}

TEST (TransferFunctionEngine, NonFiniteModelValuesNeverReachATableOrTheCurve)
{
    const RenderMode modes[] = { RenderMode::Base, RenderMode::Harmonic };

    for (const auto mode : modes)
    {
        SCOPED_TRACE (static_cast<int> (mode));
        TransferFunctionEngine engine;
        auto& model = engine.getTransferFunction();
        auto& bank = engine.getLUTBank();
        bank.setSampleRate (20.0);

        // The Base render reads entries 100 and 200 and the Harmonic render reads coefficient 7,
        // so each mode meets at least one non-finite value.
        model.setBaseLayerValue (100, std::numeric_limits<double>::quiet_NaN());
        model.setBaseLayerValue (200, std::numeric_limits<double>::infinity());
        model.setCoefficient (0, 1.0);
        model.setCoefficient (7, -std::numeric_limits<double>::infinity());
        model.setRenderMode (mode);

        const auto allFinite = [] (const double* values, int count)
        { return std::all_of (values, values + count, [] (double v)
                              { return std::isfinite (v); }); };

        engine.startRendering();
        EXPECT_TRUE (allFinite (engine.getVisualizerCurve(), curveSize));
        ASSERT_TRUE (waitForAndTakeTable (bank));
        EXPECT_TRUE (allFinite (bank.getCurrentTable().table.data(), LUTBuffer::size));

        takeWaitingTable (bank);
        engine.renderSynchronously();
        ASSERT_TRUE (takeWaitingTable (bank));
        EXPECT_TRUE (allFinite (bank.getCurrentTable().table.data(), LUTBuffer::size));
        EXPECT_TRUE (allFinite (engine.getVisualizerCurve(), curveSize));
    }
}

//==============================================================================
/** Waits, spinning, until the flag is set; false after the event time-out. */
bool spinUntil (const std::atomic<bool>& flag)
{
    // Yields between checks so the host thread does not keep a core busy.
    return test_support::repeatUntil ([&]
                                      { return flag.load(); },
                                      []
                                      { std::this_thread::yield(); });
}

// Hosts destroy plug-ins on their own threads while the message thread runs the engine's ticks.
TEST (TransferFunctionEngine, DestroyedOnAnotherThreadMidTickNoCallbackRunsAfterTheDestructor)
{
    // Repeats, since each round's timing differs.
    for (int round = 0; round < 25; ++round)
    {
        SCOPED_TRACE (round);
        auto engine = std::make_unique<TransferFunctionEngine>();
        std::atomic<bool> insideCallback { false }, destroyed { false };
        std::atomic<int> callsAfterDestruction { 0 };

        engine->startRendering();
        engine->getTransferFunction().setCoefficient (2, 0.1 * round); // the render timer has work too
        // The callback sleeps 3 ms, so the host thread's reset falls while the message thread is
        // inside it.
        engine->setVisualizerCallback ([&]
                                       {
                                           insideCallback = true;
                                           std::this_thread::sleep_for (std::chrono::milliseconds (3));
                                           if (destroyed)
                                               ++callsAfterDestruction;
                                           insideCallback = false; });

        std::thread host ([&]
                          {
                              spinUntil (insideCallback);
                              // Resets only once a callback has started, so destruction overlaps a
                              // tick.
                              engine.reset();
                              destroyed = true; });

        EXPECT_TRUE (runMessageLoopUntil ([&]
                                          { return destroyed.load(); }));
        host.join();
        // Dispatches ticks still queued after destruction; any callback they run is counted.
        runMessageLoop (20); // ticks still queued, and the timers' own deferred deletion

        EXPECT_EQ (callsAfterDestruction.load(), 0);
    }
}

TEST (TransferFunctionEngine, DestroyedOnAnotherThreadWhileTheMessageThreadIsBusy)
{
    auto engine = std::make_unique<TransferFunctionEngine>();
    engine->startRendering();
    runMessageLoop (20);

    // The message thread waits for the host thread: teardown must not need it.
    std::thread host ([&]
                      { engine.reset(); });
    host.join();
    EXPECT_EQ (engine, nullptr);

    runMessageLoop (20);
}

// Started from a host thread: the first refresh finishes before any tick can run beside it.
TEST (TransferFunctionEngine, StartedOffTheMessageThreadTheFirstRefreshPrecedesTheTicks)
{
    TransferFunctionEngine engine;
    std::atomic<int> inside { 0 }, overlaps { 0 }, calls { 0 };
    engine.setVisualizerCallback ([&]
                                  {
                                      if (inside.fetch_add (1) > 0)
                                          ++overlaps;
                                      // Only the first call sleeps for 40 ms; a tick running
                                      // beside it raises inside above 1 and counts an overlap.
                                      if (calls.fetch_add (1) == 0)
                                          std::this_thread::sleep_for (std::chrono::milliseconds (40)); // a slow first refresh
                                      inside.fetch_sub (1); });

    std::atomic<bool> started { false };
    std::thread host ([&]
                      {
                          engine.startRendering();
                          started = true; });

    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return started.load() && calls.load() >= 3; }));
    host.join();
    EXPECT_EQ (overlaps.load(), 0);
    engine.setVisualizerCallback ({});
}

TEST (TransferFunctionEngine, DestructionWithoutStartingIsFine)
{
    TransferFunctionEngine engine;
    // Without startRendering a synchronous render still leaves a table waiting in the bank.
    engine.renderSynchronously();
    EXPECT_TRUE (engine.getLUTBank().isLutReady());
}

//==============================================================================
TEST (TransferFunctionEngine, TablesConvergeOnTheNewestVersionAfterBurstsOfEdits)
{
    const struct
    {
        const char* name;
        bool audioRunsDuringBurst;
        bool synchronousRenders;
        // How long the message loop runs after each edit; 0 means the render timer may never fire
        // between edits.
        int dispatchMsPerEdit;
    } cases[] = {
        { "audio running", true, false, 3 },
        { "audio stalled, then resumed", false, false, 3 },
        { "audio running, with synchronous renders", true, true, 2 },
        { "audio stalled, with synchronous renders", false, true, 2 },
        { "audio running, edits faster than the timer", true, false, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TransferFunctionEngine engine;
        auto& model = engine.getTransferFunction();
        auto& bank = engine.getLUTBank();
        // 100-frame fades against 64-frame blocks, so each fade spans two blocks.
        bank.setSampleRate (2000.0); // 100-frame fades
        model.setRenderMode (RenderMode::Base);
        engine.startRendering();

        juce::AudioBuffer<double> block (2, 64);

        for (int edit = 0; edit < 60; ++edit)
        {
            // Each edit fills the table with the version it ends on, so every entry of a table
            // equals its version.
            fillBase (model, static_cast<double> (model.getVersion() + 1));

            // A synchronous render comes on edits 3, 10, 17 and so on.
            if (c.synchronousRenders && edit % 7 == 3)
                engine.renderSynchronously();

            runMessageLoop (c.dispatchMsPerEdit);

            if (c.audioRunsDuringBurst)
            {
                block.clear();
                bank.processBlock (block);
            }
        }

        // Blocks go on until the newest table is in use and faded in.
        const auto newest = model.getVersion();
        // Each step dispatches one message and plays one block, until no fade is running, no table
        // is waiting and the newest is current.
        test_support::repeatUntil ([&]
                                   { return ! bank.isCrossfading() && ! bank.isLutReady() && bank.getCurrentTable().version == newest; },
                                   [&]
                                   {
                                       test_support::dispatchOneMessage();
                                       block.clear();
                                       bank.processBlock (block);
                                   });

        EXPECT_EQ (bank.getCurrentTable().version, newest);
        // Entry 1234 checks that the table holds its version's constant, not just its stamp.
        EXPECT_EQ (bank.getCurrentTable().table[1234], static_cast<double> (newest));
        EXPECT_FALSE (bank.isCrossfading());

        // Nothing newer arrives later.
        runMessageLoop (120);
        bank.processBlock (block);
        EXPECT_EQ (bank.getCurrentTable().version, newest);
    }
}
} // namespace
