// What a host does around the blocks: it prepares again, stops and resets, switches bypass on and
// off, and may even process before it prepares.
#include "ProcessorTestHelpers.h"
#include "support/ChainMemory.h"
#include "support/ReturnsInTime.h"
#include "support/TemporaryPresetFolders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace plugin_test;

using test_support::BypassEdge;
using test_support::ChainSetup;
using test_support::chainsWithMemory;
using test_support::fillLopsidedSignal;
using test_support::largestDifference;
using test_support::peakOf;
using test_support::playAcrossBypassEdge;

namespace
{
constexpr int blockSize = 256;
constexpr double sampleRate = 48000.0;
const int latencyAtFactor[] = { 0, 3, 4, 4, 5 };

/** A processor prepared at 48 kHz with a lopsided curve that is rendered and faded in. */
class ProcessorLifecycle : public ::testing::Test
{
protected:
    void prepareWith (const ChainSetup& setup)
    {
        processor.prepareToPlay (sampleRate, blockSize);
        processor.setOversamplingIndex (setup.oversampling);
        processor.settings.dcBlockingEnabled = setup.dcBlocking;
        setParameter (processor, "dry_wet_mix", setup.mixPercent);

        // A newer version than the engine's first render, which is then skipped or replaced: one table
        // to take, and the audio after the fade to it no longer changes with time.
        auto& model = processor.transferFunction.getTransferFunction();
        drawCurve (model, [] (double x)
                   { return std::tanh (2.0 * x) + 0.2 * x * x; });
        model.setRenderMode (dsp_core::LayeredTransferFunction::RenderMode::Base);
        processor.transferFunction.renderSynchronously();

        auto& bank = processor.transferFunction.getLUTBank();
        render (7, 2);
        while (bank.isCrossfading() || bank.isLutReady())
            render (7, 1);
    }

    /** The output of `blocks` blocks of signal `seed`, channel after channel. */
    std::vector<double> render (int seed, int blocks) { return test_support::renderLopsidedSignal<double> (processor, seed, blocks, blockSize); }

    test_support::TemporaryPresetFolders presetFolders;
    PluginAudioProcessor processor { presetFolders.locations() };
    juce::MidiBuffer midi;
};

// Whatever played before, a prepare or a reset leaves the chain as it was after the first prepare.
TEST_F (ProcessorLifecycle, RendersTheSameSamplesAfterAPrepareOrAReset)
{
    const std::pair<const char*, std::function<void (PluginAudioProcessor&)>> restarts[] = {
        { "prepareAgain", [] (PluginAudioProcessor& p)
          { p.prepareToPlay (sampleRate, blockSize); } },
        { "reset", [] (PluginAudioProcessor& p)
          { p.reset(); } },
    };

    for (const auto& setup : chainsWithMemory)
    {
        prepareWith (setup);

        for (const auto& [name, restart] : restarts)
        {
            SCOPED_TRACE (std::string (setup.name) + ", " + name);
            restart (processor);
            const auto first = render (1, 8);
            render (2, 8);
            restart (processor);
            const auto second = render (1, 8);
            EXPECT_EQ (largestDifference (first, second), 0.0);
        }
    }
}

// Nothing sounds across a prepare: a curve restored before the first block after it is heard from
// that block on, not faded in from the curve the instance held. Only the gains' 10 ms ramp from
// silence (480 samples) sets the first render apart from a later one.
TEST (ProcessorFirstRender, HearsTheRestoredCurveFromTheFirstBlockAfterThePrepare)
{
    constexpr int gainRamp = 480;
    test_support::TemporaryPresetFolders presetFolders;

    PluginAudioProcessor source (presetFolders.locations());
    drawCurve (source.transferFunction.getTransferFunction(), [] (double x)
               { return 0.9 * std::sin (2.5 * x) + 0.3 * x * x; });
    source.editingMode = 0;
    source.settings.dcBlockingEnabled = false; // its filter would remember the ramp
    const auto state = stateOf (source);

    for (const bool restoreFirst : { true, false })
    {
        SCOPED_TRACE (restoreFirst ? "restore, then prepare" : "prepare, then restore");
        PluginAudioProcessor target (presetFolders.locations());
        const auto restore = [&]
        { target.setStateInformation (state.getData(), static_cast<int> (state.getSize())); };

        if (restoreFirst)
            restore();
        target.prepareToPlay (sampleRate, blockSize);
        if (! restoreFirst)
            restore();

        const auto first = test_support::renderLopsidedSignal<double> (target, 1, 12, blockSize);
        target.prepareToPlay (sampleRate, blockSize);
        const auto later = test_support::renderLopsidedSignal<double> (target, 1, 12, blockSize);

        EXPECT_LT (largestDifference (first, later, blockSize, gainRamp), 1.0e-12);
        EXPECT_GT (largestDifference (first, later), 0.1) << "the first render still ramps up from silence";
    }
}

// A host that processes before it prepares gets its audio back untouched, at once.
TEST_F (ProcessorLifecycle, ABlockBeforeTheFirstPrepareReturnsItsInputUntouched)
{
    for (const int size : { 0, 1, blockSize, 5000 })
        for (const bool bypassed : { false, true })
        {
            SCOPED_TRACE (juce::String (size) + (bypassed ? " samples, bypassed" : " samples"));

            juce::AudioBuffer<float> single (2, size), singleInput (2, size);
            juce::AudioBuffer<double> twice (2, size), twiceInput (2, size);
            fillLopsidedSignal (singleInput, 1, 0);
            fillLopsidedSignal (twiceInput, 1, 0);
            single.makeCopyOf (singleInput);
            twice.makeCopyOf (twiceInput);

            test_support::expectReturns ("a block before the first prepare", [&]
                                         {
                                             if (bypassed)
                                             {
                                                 processor.processBlockBypassed (single, midi);
                                                 processor.processBlockBypassed (twice, midi);
                                             }
                                             else
                                             {
                                                 processor.processBlock (single, midi);
                                                 processor.processBlock (twice, midi);
                                             } });

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < size; ++i)
                {
                    ASSERT_EQ (single.getSample (c, i), singleInput.getSample (c, i)) << c << ", " << i;
                    ASSERT_EQ (twice.getSample (c, i), twiceInput.getSample (c, i)) << c << ", " << i;
                }
        }

    EXPECT_EQ (processor.inputRingBuffer.getNumUnreadFrames(), 0) << "the meter heard nothing";
}

// Entering bypass continues from the input just heard, delayed as the chain delays it; leaving it,
// the chain starts from silence instead of what it held before the bypass.
TEST_F (ProcessorLifecycle, BypassEdgesNeverReplayOldAudio)
{
    const auto play = [this] (BypassEdge edge)
    {
        return playAcrossBypassEdge<double> (edge, blockSize, [this] (juce::AudioBuffer<double>& buffer, bool bypassed)
                                             {
                                                 if (bypassed)
                                                     processor.processBlockBypassed (buffer, midi);
                                                 else
                                                     processor.processBlock (buffer, midi); });
    };

    for (int k = 0; k <= PluginSettings::maxOversamplingIndex; ++k)
    {
        SCOPED_TRACE (k);
        prepareWith ({ "", true, 0.0f, k }); // fully dry: the chain's output is its input, delayed
        const int latency = processor.getLatencySamples();
        ASSERT_EQ (latency, latencyAtFactor[k]);

        const auto firstBypassed = play (BypassEdge::entering);
        for (int i = 0; i < blockSize; ++i)
            ASSERT_EQ (firstBypassed.getSample (0, i), i == latency - 2 ? 1.0 : 0.0) << i;

        setParameter (processor, "dry_wet_mix", 100.0f); // the chain's own memory: oversampler, DC filter
        EXPECT_LT (peakOf (play (BypassEdge::leaving)), 1.0e-9);
    }
}

} // namespace
