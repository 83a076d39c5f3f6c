#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace host_test
{

/** True when an X display is there to open the editor on (scripts/test.sh starts one). */
inline bool hasDisplay()
{
    return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
}

/**
    The plug-in's editor opened the way a host opens it: the hosted instance's editor inside a
    window of our own at a fixed place on screen. Only under an X display with a window manager.
*/
class HostedEditorWindow
{
public:
    /** Opens the editor of plugin at screen position topLeft and waits until it shows. */
    HostedEditorWindow (juce::AudioPluginInstance& plugin, juce::Point<int> topLeft);
    ~HostedEditorWindow();

    HostedEditorWindow (const HostedEditorWindow&) = delete;
    HostedEditorWindow& operator= (const HostedEditorWindow&) = delete;

    juce::AudioProcessorEditor& getEditor() noexcept { return *editor; }

    /** A point given in the editor's own pixels, on screen. */
    juce::Point<int> toScreen (juce::Point<int> editorPosition) const;

    /** The editor's area on screen. */
    juce::Rectangle<int> getScreenBounds() const;

private:
    struct Window : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
    };

    juce::AudioPluginInstance& plugin;
    Window window;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

} // namespace host_test

/** Skips the current test when there is no display. */
#define HOST_TEST_REQUIRE_DISPLAY() \
    if (! host_test::hasDisplay())  \
    GTEST_SKIP() << "needs an X display; scripts/test.sh runs these tests under Xvfb"
