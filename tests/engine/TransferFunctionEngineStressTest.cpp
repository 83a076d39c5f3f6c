/*
 * Stress-tests the hand-over of tables from writers to the audio thread. AudioThread plays random
 * blocks through a LUTBank on its own thread. Each table it receives is a constant equal to its
 * version, so AudioThread can predict every output frame, including the smoothstep blend during a
 * crossfade. It counts rotations, stalls, mismatches and versions that go back. The first test has
 * the engine render tables from model edits, some of them synchronous, while the message loop
 * runs. The second test has two threads write tables straight into the bank. Both tests wait for
 * the newest version to reach the audio thread before stopping it and checking the counts.
 */
#include "engine/LUTBank.h"
#include "engine/TransferFunctionEngine.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <thread>

using dsp_core::LayeredTransferFunction;
using dsp_core::LUTBank;
using dsp_core::TransferFunctionEngine;

namespace
{
/** Every base sample set to the version the batch will end on, so each render's table is that constant. */
void fillWithNextVersion (LayeredTransferFunction& model)
{
    const auto value = static_cast<double> (model.getVersion() + 1);
    // The scope spans every set in the loop, so the whole table moves to the one new version named
    // in value.
    const LayeredTransferFunction::BatchScope batch (model);
    for (int j = 0; j < model.getTableSize(); ++j)
        model.setBaseLayerValue (j, value);
}

struct Mismatch
{
    int frame = 0;
    double output = 0.0;
    double expected = 0.0;
    uint64_t version = 0;
};

/**
    Plays the audio thread: random block sizes and random inputs, stalling now and then. Each
    table is a constant, so a frame outside a crossfade must give the current table's version
    exactly, and a faded frame the smoothstep blend of the two faded versions.
*/
class AudioThread
{
public:
    AudioThread (LUTBank& bankToPlay, int maxPauseMicroseconds)
        : bank (bankToPlay), maxPause (maxPauseMicroseconds) {}

    // Stopping here joins the thread before its members go, since destroying a joinable
    // std::thread terminates the program.
    ~AudioThread() { stop(); }

    void start()
    {
        thread = std::thread ([this]
                              { run(); });
    }

    // A second call finds the thread no longer joinable and just returns.
    void stop()
    {
        running = false;
        if (thread.joinable())
            thread.join();
    }

    // The version of the current table after the latest block, read by the test thread to see
    // convergence.
    std::atomic<uint64_t> currentVersion { 0 };
    // Counts the blocks during which the bank's current index changed, meaning a new table was
    // taken.
    std::atomic<int> rotations { 0 };
    std::atomic<int> stalls { 0 };
    std::atomic<int> mismatches { 0 };
    // Counts blocks whose current version is lower than the one after the block before.
    std::atomic<int> versionsGoingBack { 0 };
    Mismatch firstMismatch; // read only after stop()

private:
    void run()
    {
        // Fixed seeds make the sequence of block sizes, inputs and pauses repeat from run to run.
        std::mt19937 rng (1234);
        std::uniform_int_distribution<int> blockSize (1, 512);
        std::uniform_real_distribution<double> input (-1.1, 1.1);
        juce::AudioBuffer<double> buffer (2, 512);
        uint64_t lastVersion = 0;

        while (running)
        {
            const int numFrames = blockSize (rng);
            buffer.setSize (2, numFrames, false, false, true);
            for (int ch = 0; ch < 2; ++ch)
                for (int s = 0; s < numFrames; ++s)
                    buffer.setSample (ch, s, input (rng));

            // The bank's state before the block tells check whether the block started mid-fade,
            // and at which position.
            const int indexBefore = bank.getCurrentIndex();
            const bool fadingBefore = bank.isCrossfading();
            const int positionBefore = bank.getCrossfadePosition();

            bank.processBlock (buffer);

            const bool rotated = bank.getCurrentIndex() != indexBefore;
            const auto version = bank.getCurrentTable().version;
            rotations += rotated ? 1 : 0;

            if (version < lastVersion)
                ++versionsGoingBack;
            lastVersion = version;
            currentVersion = version;

            check (buffer, rotated, fadingBefore, positionBefore, version);

            // Paced like a device callback, so finished tables wait and renders overlap the hand-over.
            if (rng() % 256 == 0)
            {
                ++stalls;
                std::this_thread::sleep_for (std::chrono::milliseconds (30 + static_cast<int> (rng() % 90)));
            }
            else
                std::this_thread::sleep_for (std::chrono::microseconds (rng() % static_cast<unsigned> (maxPause)));
        }
    }

    // When the block rotated, a new fade starts at frame 0; when a fade was already running, it
    // resumes at positionBefore. Example: with a fade length of 400, positionBefore 350 and a
    // 100-frame block, frames 0 to 49 expect the blend and frames 50 to 99 expect the plain
    // version.
    void check (const juce::AudioBuffer<double>& buffer, bool rotated, bool fadingBefore, int positionBefore, uint64_t version)
    {
        int startPosition = 0, fadeFrames = 0;
        double from = 0.0, to = 0.0;

        if (rotated || fadingBefore)
        {
            startPosition = rotated ? 0 : positionBefore;
            // Clamped at 0 so a fade that ends before the block leaves every frame at the plain
            // version.
            fadeFrames = std::max (0, bank.getCrossfadeLength() - startPosition);
            from = static_cast<double> (bank.getFadeFrom()->version);
            to = static_cast<double> (bank.getFadeTo()->version);

            // The identity tables of version 0 are not constants.
            if (from == 0.0)
                return;
        }

        if (version == 0)
            return;

        for (int f = 0; f < buffer.getNumSamples(); ++f)
        {
            double expected = static_cast<double> (version);
            if (f < fadeFrames)
            {
                const double t = static_cast<double> (startPosition + f) / bank.getCrossfadeLength();
                // Smoothstep 3t² - 2t³: at t = 0.5, u = 0.5, so the frame expects the midpoint of
                // the two versions.
                const double u = t * t * (3.0 - 2.0 * t);
                expected = from * (1.0 - u) + to * u;
            }

            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            {
                const double output = buffer.getSample (ch, f);
                // Relative tolerance, as versions grow; mismatches++ == 0 is true only for the
                // first mismatch, so firstMismatch keeps that one.
                if (std::abs (output - expected) > 1e-9 * expected && mismatches++ == 0)
                    firstMismatch = { f, output, expected, version };
            }
        }
    }

    LUTBank& bank;
    const int maxPause;
    std::thread thread;
    std::atomic<bool> running { true };
};

TEST (TransferFunctionEngineStress, AudioNeverReadsAMixOfTwoTablesOutsideACrossfade)
{
    TransferFunctionEngine engine;
    auto& model = engine.getTransferFunction();
    auto& bank = engine.getLUTBank();

    // Fades at this rate are 400 frames, while blocks are at most 512.
    bank.setSampleRate (8000.0); // 400-frame fades: a few blocks each
    model.setRenderMode (LayeredTransferFunction::RenderMode::Base);
    // The model is filled before rendering starts, so even the first render is a constant table
    // and not identity.
    fillWithNextVersion (model);
    engine.startRendering();

    AudioThread audio (bank, 800);
    audio.start();

    std::mt19937 rng (99);
    int synchronousRenders = 0;

    // Edits go on until the audio thread has taken many tables and stalled with finished tables
    // waiting, and synchronous renders have raced the renderer thread.
    const auto enoughHappened = [&]
    { return audio.rotations.load() >= 100 && audio.stalls.load() >= 6 && synchronousRenders >= 60; };

    // One edit of the message thread: a single one, a burst, or one followed by a synchronous render.
    const auto editOnce = [&]
    {
        // Half the draws make one edit, one in ten makes a burst of six, and the remaining four in
        // ten edit and then render synchronously.
        const auto action = rng() % 10;

        if (action < 5)
            fillWithNextVersion (model);
        else if (action == 5)
        {
            for (int i = 0; i < 6; ++i)
                fillWithNextVersion (model);
        }
        else
        {
            fillWithNextVersion (model);
            engine.renderSynchronously();
            ++synchronousRenders;
        }

        // Gives the engine's timers a random 0 to 7 of message loop between edits.
        test_support::runMessageLoop (static_cast<int> (rng() % 8));
    };

    const bool happened = test_support::repeatUntil (enoughHappened, editOnce);

    // Taken once the edits stop, so it is the version the tables must end on.
    const auto newest = model.getVersion();
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&]
                                                    { return audio.currentVersion.load() == newest; }))
        << "the tables converge on the newest version";
    // Stopped before firstMismatch is read, as its field comment requires.
    audio.stop();

    EXPECT_TRUE (happened) << audio.rotations.load() << " rotations, " << audio.stalls.load() << " stalls, "
                           << synchronousRenders << " synchronous renders";
    EXPECT_EQ (audio.currentVersion.load(), newest);
    EXPECT_EQ (audio.mismatches.load(), 0)
        << "frame " << audio.firstMismatch.frame << " gave " << audio.firstMismatch.output
        << " instead of " << audio.firstMismatch.expected << " (table version " << audio.firstMismatch.version << ")";
    EXPECT_EQ (audio.versionsGoingBack.load(), 0);
}

TEST (TransferFunctionEngineStress, TwoWritersHammeringTheBankNeverTearATable)
{
    auto bank = std::make_unique<LUTBank>();
    // At the same rate as the fades above, this gives 200-frame fades.
    bank->setSampleRate (4000.0);

    std::atomic<uint64_t> nextVersion { 1 };
    std::atomic<bool> writing { true };
    std::atomic<uint64_t> newestWritten { 0 };

    const auto writer = [&] (unsigned seed)
    {
        std::mt19937 rng (seed);
        while (writing)
        {
            // Short pauses, or the writers would reclaim every finished table before the audio thread sees it.
            std::this_thread::sleep_for (std::chrono::microseconds (rng() % 300));

            // fetch_add gives each write its own version, so the two writers never use the same
            // one, though they may reach writeTable out of order.
            const auto version = nextVersion.fetch_add (1);
            // The filler makes the whole table the constant that check expects, and stamps it with
            // the same version.
            const bool written = bank->writeTable (version, [version] (dsp_core::LUTBuffer& t)
                                                   {
                                                       t.table.fill (static_cast<double> (version));
                                                       t.version = version; });
            if (written)
            {
                auto newest = newestWritten.load();
                // Raises newestWritten to version unless it is already higher; on failure
                // compare_exchange_weak reloads newest, and the loop tries again.
                while (newest < version && ! newestWritten.compare_exchange_weak (newest, version))
                {
                }
            }
        }
    };

    AudioThread audio (*bank, 150);
    audio.start();
    std::thread first (writer, 1u), second (writer, 2u);

    // The writers go on until the audio thread has taken many of their tables.
    const bool happened = test_support::runMessageLoopUntil ([&]
                                                             { return audio.rotations.load() >= 600; });
    // The writers are joined before the convergence wait, so newestWritten no longer changes.
    writing = false;
    first.join();
    second.join();

    EXPECT_TRUE (test_support::runMessageLoopUntil ([&]
                                                    { return audio.currentVersion.load() == newestWritten.load(); }));
    audio.stop();

    EXPECT_TRUE (happened) << audio.rotations.load() << " rotations";
    EXPECT_EQ (audio.currentVersion.load(), newestWritten.load()) << "the newest written table is the one finally in use";
    EXPECT_EQ (audio.mismatches.load(), 0)
        << "frame " << audio.firstMismatch.frame << " gave " << audio.firstMismatch.output
        << " instead of " << audio.firstMismatch.expected << " (table version " << audio.firstMismatch.version << ")";
    EXPECT_EQ (audio.versionsGoingBack.load(), 0);
}
} // namespace
