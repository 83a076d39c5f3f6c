#pragma once

#include "HostedEditorWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace host_test
{

/** True when there is an X display for the editor's window (scripts/test.sh runs these tests under Xvfb). */
bool hasDisplay();

/**
    The plug-in hosted with its editor open in a real window at editorTopLeft (100, 100 unless a
    fixture moves it) and the pointer parked below it; without a display nothing is opened (the
    tests skip). Positions are the editor's own pixels at its initial 518 x 647.
*/
class HostedEditorTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    juce::Point<int> onScreen (juce::Point<int> editorPoint) const { return window->toScreen (editorPoint); }
    juce::Rectangle<int> onScreen (juce::Rectangle<int> editorArea) const { return editorArea + window->toScreen ({}); }

    /** Moves the pointer below the window, off every control. */
    void park();

    /** Runs the message loop until the condition holds; false when it never does. */
    static bool waitFor (const std::function<bool()>& condition);

    /** Runs the host's loop for about the time given, doing meanwhile what the test needs (playing audio, say). */
    using Runner = std::function<void (int milliseconds)>;
    static void runLoop (int milliseconds);

    /** What the screen shows of an area of the editor, or of all of it. */
    juce::Image grab (juce::Rectangle<int> editorArea) const;
    juce::Image grab() const;

    /** Runs the loop until the pixels of the area settle (no change for a few paints). */
    juce::Image settled (juce::Rectangle<int> editorArea, const Runner& run = runLoop);

    /**
        What the editor shows once a window of the host's has covered all of it and gone again:
        the editor then paints every pixel it uncovers, so this is a full paint of it, settled.
    */
    juce::Image fullPaint (const Runner& run = runLoop);

    juce::Point<int> editorTopLeft { 100, 100 }; // where SetUp opens the window
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<HostedEditorWindow> window;
};

} // namespace host_test

#define HOST_TEST_REQUIRE_DISPLAY() \
    if (! host_test::hasDisplay())  \
    GTEST_SKIP() << "needs an X display; scripts/test.sh runs these tests under Xvfb"
