/*
 * Checks what a host gets back from the plug-in's saved state: a state returns the same bytes and
 * the same audio in a second instance, the reported latency follows the restored oversampling
 * factor whether bypassed or not, out-of-range parameter values are clamped or defaulted, and an
 * instance survives destruction right after a restore. Each test builds its own instances with
 * createVeltrane and restores them with setComponentState. Audio is driven by calling processBlock
 * directly on stereo 512-sample blocks after prepareToPlay at 48 kHz.
 */
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

using host_test::componentStateOf;
using host_test::craftedState;
using host_test::createVeltrane;
using host_test::drawnCurve;
using host_test::setComponentState;

namespace
{
constexpr int blockSize = 512;
// Expected latency in samples for each oversampling index handed to craftedState, from 0 to 4.
const int latencyAtFactor[] = { 0, 3, 4, 4, 5 };

/** Feeds a constant 0.5 until the output shows the drawn curve at -6 dB: the restore has reached the audio. */
bool waitForTheDrawnCurve (juce::AudioPluginInstance& plugin)
{
    // The drawn curve's value at an input of 0.5, scaled by -6 dB, which is a factor of about
    // 0.501.
    const float expected = static_cast<float> (drawnCurve (0.5) * std::pow (10.0, -6.0 / 20.0));
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    // The restore reaches the audio only after some time, so blocks are fed until this deadline;
    // returning false means the curve never appeared.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (30);

    while (std::chrono::steady_clock::now() < end)
    {
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (block.getWritePointer (c), 0.5f, blockSize);
        plugin.processBlock (block, midi);

        // Only the last sample of channel 0 is compared, so earlier samples of the same block may
        // still be changing.
        if (std::abs (block.getSample (0, blockSize - 1) - expected) < 1.0e-4f)
            return true;

        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }

    return false;
}

// A deterministic sine of amplitude 0.9 with channel 1 shifted by one radian; passing b *
// blockSize continues the phase from block to block.
juce::AudioBuffer<float> signalBlock (int offset)
{
    juce::AudioBuffer<float> block (2, blockSize);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            block.setSample (c, i, static_cast<float> (0.9 * std::sin (0.021 * (i + offset) + c)));
    return block;
}

TEST (HostedPluginState, ARoundTripThroughTheHostRestoresEverythingAndSoundsTheSame)
{
    auto first = createVeltrane();
    // Index 2 picks the oversampling that the latency check below expects.
    setComponentState (*first, craftedState (*first, 2));

    const auto state = componentStateOf (*first);
    // Asking for the state twice has to give identical bytes.
    EXPECT_TRUE (componentStateOf (*first) == state) << "the same bytes on every request";

    auto second = createVeltrane();
    setComponentState (*second, state);
    EXPECT_TRUE (componentStateOf (*second) == state);

    // Each instance waits until its restored curve is audible, then is released and prepared
    // again, so both start the comparison from a fresh preparation.
    for (auto* plugin : { first.get(), second.get() })
    {
        plugin->prepareToPlay (48000.0, blockSize);
        EXPECT_EQ (plugin->getLatencySamples(), latencyAtFactor[2]);
        ASSERT_TRUE (waitForTheDrawnCurve (*plugin));
        plugin->releaseResources();
        plugin->prepareToPlay (48000.0, blockSize);
    }

    juce::MidiBuffer midi;
    for (int b = 0; b < 6; ++b)
    {
        auto a = signalBlock (b * blockSize);
        auto c = signalBlock (b * blockSize);
        first->processBlock (a, midi);
        second->processBlock (c, midi);

        // Exact float equality: the two instances have to compute bit for bit the same output.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ (a.getSample (ch, i), c.getSample (ch, i)) << "block " << b << ", channel " << ch << ", sample " << i;
    }
}

// The latency the host reads follows the restored oversampling, and bypassing keeps that timing.
TEST (HostedPluginState, LatencyFollowsTheOversamplingAndBypassKeepsTheTiming)
{
    for (int k = 0; k < 5; ++k)
    {
        SCOPED_TRACE (k);
        auto plugin = createVeltrane();
        auto state = craftedState (*plugin, k);
        setComponentState (*plugin, state);
        plugin->prepareToPlay (48000.0, blockSize);
        const int latency = plugin->getLatencySamples();
        EXPECT_EQ (latency, latencyAtFactor[k]);

        // Index 2 is the mix, following the parameter order listed in the next test.
        auto* mix = plugin->getParameters()[2];
        mix->setValueNotifyingHost (0.0f); // fully dry: the chain delays the input by its latency
        auto* bypass = plugin->getBypassParameter();
        ASSERT_NE (bypass, nullptr);

        juce::MidiBuffer midi;
        for (const float bypassed : { 0.0f, 1.0f })
        {
            bypass->setValueNotifyingHost (bypassed);
            juce::AudioBuffer<float> block (2, blockSize);
            block.clear();
            // A silent block after changing bypass lets the change apply before the impulse goes
            // in.
            plugin->processBlock (block, midi); // the switch takes effect
            block.clear();
            // An impulse at sample 20. With latencies of at most 5 samples, the delayed copy stays
            // inside this block, so the peak must land at 20 + latency.
            block.setSample (0, 20, 1.0f);
            plugin->processBlock (block, midi);

            int peak = -1;
            for (int i = 0; i < blockSize; ++i)
                if (std::abs (block.getSample (0, i)) > 0.5f)
                    peak = i;
            EXPECT_EQ (peak, 20 + latency) << (bypassed > 0.5f ? "bypassed" : "active");
        }

        plugin->releaseResources();
    }
}

// A saved value no parameter can hold reaches neither the audio nor what the host reads back:
// NaN and infinity count as the default, a finite value as the nearest end of the range.
TEST (HostedPluginState, HostileParameterValuesGiveFiniteAudioAndValuesInRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), infinity = std::numeric_limits<float>::infinity();
    // Listed in the order of getParameters(), so index picks both the id and the parameter checked
    // afterwards.
    const juce::String ids[] = { "inputGain", "outputGain", "dry_wet_mix" }; // in the host's parameter order

    for (int index = 0; index < 3; ++index)
        for (const float hostile : { nan, infinity, -infinity, 1.0e9f, -1.0e9f })
        {
            SCOPED_TRACE (ids[index] + " = " + juce::String (hostile));
            auto plugin = createVeltrane();
            setComponentState (*plugin, host_test::editedState (*plugin, [&] (host_test::StateTrees& trees)
                                                                { trees.parameters.getChildWithProperty ("id", ids[index]).setProperty ("value", hostile, nullptr); }));
            plugin->prepareToPlay (48000.0, blockSize);
            juce::MidiBuffer midi;

            for (int b = 0; b < 4; ++b)
            {
                auto block = signalBlock (b * blockSize);
                plugin->processBlock (block, midi);
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < blockSize; ++i)
                        ASSERT_TRUE (std::isfinite (block.getSample (c, i))) << "block " << b << ", channel " << c << ", sample " << i;
            }

            auto* parameter = plugin->getParameters()[index];
            // A finite positive value clamps to 1 and a finite negative one to 0 on the normalised
            // range. NaN and either infinity give the default instead.
            const float expected = std::isfinite (hostile) ? (hostile > 0.0f ? 1.0f : 0.0f) : parameter->getDefaultValue();
            EXPECT_NEAR (parameter->getValue(), expected, 1.0e-6f) << "what the host reads";
            plugin->releaseResources();
        }
}

TEST (HostedPluginState, IsDestroyedCleanlyRightAfterAStateChange)
{
    auto reference = createVeltrane();
    const auto state = craftedState (*reference, 3);

    for (int round = 0; round < 20; ++round)
    {
        auto plugin = createVeltrane();
        setComponentState (*plugin, state);
        // The instance is destroyed straight after the restore, with no message loop run in
        // between, twenty times over. The test fails only by crashing or hanging.
        plugin.reset();
    }
}

} // namespace
