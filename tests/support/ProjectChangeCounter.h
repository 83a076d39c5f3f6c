#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace test_support
{

/**
    Listens to a processor as a host does and counts its reports of changed state beyond the
    parameters: what makes a DAW mark the project as needing to be saved. Any thread.
*/
struct ProjectChangeCounter : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.nonParameterStateChanged)
            ++changes;
    }

    std::atomic<int> changes { 0 };
};

} // namespace test_support
