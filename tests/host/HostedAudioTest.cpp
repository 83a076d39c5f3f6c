// What hosts do around the blocks, through the built bundle: they stop and restart processing,
// reload a state into a second instance, switch bypass on and off, and may process before they
// activate the plug-in.
#include "HostedPlugin.h"
#include "support/ChainMemory.h"
#include "support/ReturnsInTime.h"

#include <gtest/gtest.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>

#include <cmath>
#include <functional>
#include <vector>

using host_test::componentStateOf;
using host_test::craftedState;
using host_test::createVeltrane;
using host_test::playFor;
using host_test::setComponentState;

using test_support::BypassEdge;
using test_support::ChainSetup;
using test_support::chainsWithMemory;
using test_support::largestDifference;
using test_support::peakOf;
using test_support::playAcrossBypassEdge;

namespace
{
constexpr int blockSize = 512;
constexpr double sampleRate = 48000.0;

// Long enough for a restored curve to be rendered twice (the restore and the render timer) and faded in.
constexpr int settleMs = 500;

constexpr int mixIndex = 2; // in the host's parameter order

/** The output of `blocks` blocks of signal `seed`, channel after channel. */
std::vector<float> render (juce::AudioPluginInstance& plugin, int seed, int blocks)
{
    return test_support::renderLopsidedSignal<float> (plugin, seed, blocks, blockSize);
}

void setMixPercent (juce::AudioPluginInstance& plugin, float percent)
{
    plugin.getParameters()[mixIndex]->setValueNotifyingHost (percent / 100.0f);
}

/** Deactivated and activated again, as a host does when it stops and starts the transport or the engine. */
void restart (juce::AudioPluginInstance& plugin)
{
    plugin.releaseResources();
    plugin.prepareToPlay (sampleRate, blockSize);
}

/** A new instance with the setup, restored, activated and playing its restored curve. */
std::unique_ptr<juce::AudioPluginInstance> playingInstance (const ChainSetup& setup)
{
    auto plugin = createVeltrane();
    setComponentState (*plugin, craftedState (*plugin, setup.oversampling, setup.dcBlocking));
    plugin->prepareToPlay (sampleRate, blockSize);
    setMixPercent (*plugin, setup.mixPercent);
    playFor (*plugin, settleMs);
    return plugin;
}

// Whatever played before, a stop and restart (or the host's reset) starts from the same clean chain.
TEST (HostedPluginAudio, RendersTheSameSamplesAfterTheHostRestartsOrResets)
{
    const std::pair<const char*, std::function<void (juce::AudioPluginInstance&)>> restarts[] = {
        { "deactivateAndActivate", restart },
        { "reset", [] (juce::AudioPluginInstance& p)
          { p.reset(); } },
    };

    for (const auto& setup : chainsWithMemory)
    {
        auto plugin = playingInstance (setup);

        for (const auto& [name, restartPlugin] : restarts)
        {
            SCOPED_TRACE (std::string (setup.name) + ", " + name);
            restartPlugin (*plugin);
            const auto first = render (*plugin, 1, 6);
            render (*plugin, 2, 6);
            restartPlugin (*plugin);
            const auto second = render (*plugin, 1, 6);
            EXPECT_EQ (largestDifference (first, second), 0.0);
        }
    }
}

// A project reloaded into a second instance sounds exactly like the first once both restart.
TEST (HostedPluginAudio, TwoInstancesRestoredFromOneStateSoundTheSame)
{
    for (const auto& setup : chainsWithMemory)
    {
        SCOPED_TRACE (setup.name);
        auto first = playingInstance (setup);
        render (*first, 3, 6);
        const auto state = componentStateOf (*first);

        auto second = createVeltrane();
        second->prepareToPlay (sampleRate, blockSize);
        render (*second, 4, 6);

        for (auto* plugin : { first.get(), second.get() })
        {
            setComponentState (*plugin, state);
            playFor (*plugin, settleMs);
            restart (*plugin);
        }

        EXPECT_EQ (largestDifference (render (*first, 1, 6), render (*second, 1, 6)), 0.0);
    }
}

// An offline render of a project just opened starts with the curve that was saved: the first
// render after a restore sounds like a later render of the same input once the gains' 10 ms ramp
// from silence (480 samples) has passed, however the restore and the activation are ordered.
TEST (HostedPluginAudio, TheFirstRenderAfterARestoreSoundsLikeALaterOne)
{
    constexpr int gainRamp = 480;
    const auto state = craftedState (*createVeltrane(), 0, false); // 1x, no DC filter to remember the ramp

    for (const bool restoreFirst : { true, false })
    {
        SCOPED_TRACE (restoreFirst ? "restore, then activate" : "activate, then restore");
        auto plugin = createVeltrane();

        if (restoreFirst)
            setComponentState (*plugin, state);
        plugin->prepareToPlay (sampleRate, blockSize);
        if (! restoreFirst)
            setComponentState (*plugin, state);

        // The restore reaches the curve on the plug-in's own message thread, which this host does not run.
        juce::Thread::sleep (settleMs);

        const auto first = render (*plugin, 1, 10);
        restart (*plugin);
        const auto later = render (*plugin, 1, 10);

        EXPECT_LT (largestDifference (first, later, blockSize, gainRamp), 1.0e-6);
        EXPECT_GT (largestDifference (first, later), 0.1) << "the first render still ramps up from silence";
    }
}

// Entering bypass continues from the input just heard, delayed as the chain delays it; leaving it,
// the chain starts from silence instead of what it held before the bypass.
TEST (HostedPluginAudio, BypassEdgesNeverReplayOldAudio)
{
    auto plugin = playingInstance ({ "fullyDry16x", true, 0.0f, 4 }); // the chain's output is its input, delayed
    const int latency = plugin->getLatencySamples();
    ASSERT_EQ (latency, 5);

    // The host bypasses through the plug-in's bypass parameter.
    const auto play = [&plugin] (BypassEdge edge)
    {
        return playAcrossBypassEdge<float> (edge, blockSize, [&plugin] (juce::AudioBuffer<float>& buffer, bool bypassed)
                                            {
                                                plugin->getBypassParameter()->setValueNotifyingHost (bypassed ? 1.0f : 0.0f);
                                                juce::MidiBuffer midi;
                                                plugin->processBlock (buffer, midi); });
    };

    const auto firstBypassed = play (BypassEdge::entering);
    for (int i = 0; i < blockSize; ++i)
        ASSERT_EQ (firstBypassed.getSample (0, i), i == latency - 2 ? 1.0f : 0.0f) << i;

    setMixPercent (*plugin, 100.0f); // the chain's own memory: oversampler and DC filter
    EXPECT_LT (peakOf (play (BypassEdge::leaving)), 1.0e-6f);
}

/** Sample i of channel c of the input the raw process calls feed in. */
double rawInput (int c, int i) { return 0.7 * std::sin (0.05 * i + c); }

// A host may call process after setting up processing and the buses but before it activates the
// plug-in: the call returns at once and gives the input back untouched.
TEST (HostedPluginAudio, AProcessCallBeforeActivationReturnsItsInputUntouched)
{
    using namespace Steinberg;

    for (const auto sampleSize : { Vst::kSample32, Vst::kSample64 })
        for (const int numSamples : { 0, 1, 256 })
        {
            SCOPED_TRACE ((sampleSize == Vst::kSample32 ? "single, " : "double, ") + juce::String (numSamples) + " samples");
            auto plugin = createVeltrane();
            auto* component = host_test::componentOf (*plugin);
            Vst::IAudioProcessor* processor = nullptr;
            ASSERT_EQ (component->queryInterface (Vst::IAudioProcessor::iid, reinterpret_cast<void**> (&processor)), kResultOk);

            Vst::ProcessSetup setup { Vst::kRealtime, sampleSize, 512, sampleRate };
            ASSERT_EQ (processor->setupProcessing (setup), kResultOk);
            ASSERT_EQ (component->activateBus (Vst::kAudio, Vst::kInput, 0, true), kResultOk);
            ASSERT_EQ (component->activateBus (Vst::kAudio, Vst::kOutput, 0, true), kResultOk);

            juce::AudioBuffer<float> singleIn (2, 256), singleOut (2, 256);
            juce::AudioBuffer<double> doubleIn (2, 256), doubleOut (2, 256);
            singleOut.clear();
            doubleOut.clear();
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 256; ++i)
                {
                    singleIn.setSample (c, i, static_cast<float> (rawInput (c, i)));
                    doubleIn.setSample (c, i, rawInput (c, i));
                }

            float* singleChannels[] = { singleIn.getWritePointer (0), singleIn.getWritePointer (1), singleOut.getWritePointer (0), singleOut.getWritePointer (1) };
            double* doubleChannels[] = { doubleIn.getWritePointer (0), doubleIn.getWritePointer (1), doubleOut.getWritePointer (0), doubleOut.getWritePointer (1) };
            Vst::AudioBusBuffers inputs {}, outputs {};
            inputs.numChannels = outputs.numChannels = 2;
            if (sampleSize == Vst::kSample32)
            {
                inputs.channelBuffers32 = singleChannels;
                outputs.channelBuffers32 = singleChannels + 2;
            }
            else
            {
                inputs.channelBuffers64 = doubleChannels;
                outputs.channelBuffers64 = doubleChannels + 2;
            }

            Vst::ProcessData data;
            data.processMode = Vst::kRealtime;
            data.symbolicSampleSize = sampleSize;
            data.numSamples = numSamples;
            data.numInputs = data.numOutputs = 1;
            data.inputs = &inputs;
            data.outputs = &outputs;

            test_support::expectReturns ("a process call before activation", [&]
                                         { processor->process (data); });

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < numSamples; ++i)
                {
                    if (sampleSize == Vst::kSample32)
                        ASSERT_EQ (singleOut.getSample (c, i), static_cast<float> (rawInput (c, i))) << c << ", " << i;
                    else
                        ASSERT_EQ (doubleOut.getSample (c, i), rawInput (c, i)) << c << ", " << i;
                }

            processor->release();
        }
}

} // namespace
