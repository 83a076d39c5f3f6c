#pragma once

#include <juce_events/juce_events.h>

#include <atomic>

/**
    The processor's three switch settings. Written on the message thread (or by a host-state
    restore on the host's thread) and read by the audio thread every block, so each is atomic.
    The broadcaster tells the editor, asynchronously on the message thread, that a value changed.
*/
struct PluginSettings
{
    static constexpr int maxOversamplingIndex = 4;

    std::atomic<int> oversamplingIndex { 0 }; // the waveshaper runs at (1 << index) x the host rate
    std::atomic<bool> dcBlockingEnabled { true };
    std::atomic<bool> softClippingEnabled { true };
    juce::ChangeBroadcaster broadcaster;
};
