#include "HostedEditorTest.h"

#include "HostedPlugin.h"
#include "Xdo.h"
#include "support/MessageLoop.h"
#include "support/TestDisplay.h"

namespace host_test
{

bool hasDisplay()
{
    return test_support::hasDisplay();
}

void HostedEditorTest::SetUp()
{
    if (! hasDisplay())
        return;
    plugin = createVeltrane();
    window = std::make_unique<HostedEditorWindow> (*plugin, juce::Point<int> (100, 100));
    park();
}

void HostedEditorTest::TearDown()
{
    window.reset();
    plugin.reset();
}

void HostedEditorTest::park()
{
    const juce::Point<int> belowTheWindow { 259, 660 };
    ASSERT_TRUE (xdo::moveTo (onScreen (belowTheWindow)));
}

bool HostedEditorTest::waitFor (const std::function<bool()>& condition)
{
    return test_support::runMessageLoopUntil (condition);
}

} // namespace host_test
