// A host restores the plug-in's state on a thread of its own while its GUI thread, which became the
// plug-in's message thread when the editor opened, is busy elsewhere.
#include "HostedEditorTest.h"
#include "HostedPlugin.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <public.sdk/source/common/memorystream.h>

#include <cmath>
#include <thread>

namespace
{
constexpr int blockSize = 512;
constexpr float probe = 0.1f;

constexpr int outputGainIndex = 1; // in the host's parameter order

/** What the plug-in plays for a constant input now: the output gain through the default curve. */
float outputFor (juce::AudioPluginInstance& plugin)
{
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;

    for (int b = 0; b < 3; ++b) // past the gain's 10 ms ramp
    {
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (block.getWritePointer (c), probe, blockSize);
        plugin.processBlock (block, midi);
    }

    return block.getSample (0, blockSize - 1);
}

float atDecibels (float decibels) { return probe * std::pow (10.0f, decibels / 20.0f); }

/** A fresh instance's state with the output gain at -6 dB and DC blocking off (the probe is constant). */
juce::MemoryBlock stateAtMinusSixDecibels (juce::AudioPluginInstance& fresh)
{
    return host_test::editedState (fresh, [] (host_test::StateTrees& trees)
                                   {
                                       trees.parameters.getChildWithProperty ("id", "outputGain").setProperty ("value", -6.0, nullptr);
                                       trees.settings.setProperty ("dcBlocking", false, nullptr); });
}

// The host reads the restored values as soon as the call returns, and a value it sets afterwards
// outlives what the message thread does with the restore once it is free.
TEST (HostThreadStateOnScreen, ARestoreSetsTheValuesAtOnceAndNeverUndoesALaterHostValue)
{
    HOST_TEST_REQUIRE_DISPLAY();
    auto plugin = host_test::createVeltrane();
    plugin->prepareToPlay (48000.0, blockSize);
    host_test::HostedEditorWindow window (*plugin, { 100, 100 });
    const auto state = stateAtMinusSixDecibels (*plugin);

    float afterTheRestore = 0.0f, afterTheHostValue = 0.0f;
    std::thread host ([&]
                      {
                          Steinberg::MemoryStream stream (const_cast<void*> (state.getData()), static_cast<Steinberg::TSize> (state.getSize()));
                          host_test::componentOf (*plugin)->setState (&stream);
                          afterTheRestore = outputFor (*plugin);

                          plugin->getParameters()[outputGainIndex]->setValue ((12.0f + 36.0f) / 72.0f); // +12 dB of -36..36
                          afterTheHostValue = outputFor (*plugin); });
    host.join(); // the GUI thread waits for the host thread, as a busy one would not dispatch either

    EXPECT_NEAR (afterTheRestore, atDecibels (-6.0f), 1.0e-3f);
    EXPECT_NEAR (afterTheHostValue, atDecibels (12.0f), 1.0e-3f);

    test_support::runMessageLoop (1000); // the plug-in's message thread catches up
    EXPECT_NEAR (outputFor (*plugin), atDecibels (12.0f), 1.0e-3f) << "the host's newer value stays";
    plugin->releaseResources();
}

} // namespace
