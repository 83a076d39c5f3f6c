#include "HostedEditorWindow.h"
#include "HostedPlugin.h"
#include "ScreenPixels.h"

#include <gtest/gtest.h>

namespace
{

bool hasDisplay()
{
    return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
}

#define HOST_TEST_REQUIRE_DISPLAY() \
    if (! hasDisplay())             \
    GTEST_SKIP() << "needs an X display; scripts/test.sh runs these tests under Xvfb"

TEST (EditorWindowOnScreen, OpensInAHostWindowAndDrawsItself)
{
    HOST_TEST_REQUIRE_DISPLAY();

    auto plugin = host_test::createVeltrane();
    host_test::HostedEditorWindow window (*plugin, { 100, 100 });

    const auto bounds = window.getScreenBounds();
    EXPECT_GT (bounds.getWidth(), 0);
    EXPECT_NE (host_test::screenPixel (bounds.getCentre()), juce::Colours::black);
}

} // namespace
