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
    The plug-in hosted with its editor open in a real window at (100, 100) and the pointer parked
    below it; without a display nothing is opened (the tests skip). Positions are the editor's
    own pixels at its initial 518 x 647.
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

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<HostedEditorWindow> window;
};

} // namespace host_test

#define HOST_TEST_REQUIRE_DISPLAY() \
    if (! host_test::hasDisplay())  \
    GTEST_SKIP() << "needs an X display; scripts/test.sh runs these tests under Xvfb"
