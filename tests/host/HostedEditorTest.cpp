/*
 * Implements the editor fixture: SetUp opens the hosted instance's editor in a window and parks
 * the pointer, and the grab helpers turn editor areas into screen captures through onScreen.
 * settled and fullPaint keep calling a runner until three captures in a row match, and fullPaint
 * first covers the editor so that it has to repaint everything.
 */
#include "HostedEditorTest.h"

#include "HostedPlugin.h"
#include "support/MessageLoop.h"
#include "support/ScreenPixels.h"
#include "support/TestDisplay.h"
#include "support/Xdo.h"

namespace host_test
{

bool hasDisplay()
{
    return test_support::hasDisplay();
}

// Without a display, plugin and window stay null, so nothing that goes through window may run;
// TearDown's resets are harmless on null.
void HostedEditorTest::SetUp()
{
    if (! hasDisplay())
        return;
    plugin = createVeltrane();
    window = std::make_unique<HostedEditorWindow> (*plugin, editorTopLeft);
    // Must come after the window exists, since onScreen maps through window.
    park();
}

void HostedEditorTest::TearDown()
{
    window.reset();
    plugin.reset();
}

void HostedEditorTest::park()
{
    // In editor pixels: x 259 is half of the width of 518, and y 660 is 13 below the height of
    // 647, so the pointer rests under the editor's middle and on none of its controls.
    const juce::Point<int> belowTheWindow { 259, 660 };
    ASSERT_TRUE (test_support::xdo::moveTo (onScreen (belowTheWindow)));
}

bool HostedEditorTest::waitFor (const std::function<bool()>& condition)
{
    return test_support::runMessageLoopUntil (condition);
}

void HostedEditorTest::runLoop (int milliseconds)
{
    test_support::runMessageLoop (milliseconds);
}

juce::Image HostedEditorTest::grab (juce::Rectangle<int> editorArea) const
{
    return test_support::grabScreen (onScreen (editorArea));
}

juce::Image HostedEditorTest::grab() const
{
    return test_support::grabScreen (window->getScreenBounds());
}

juce::Image HostedEditorTest::settled (juce::Rectangle<int> editorArea, const Runner& run)
{
    auto previous = grab (editorArea);
    // The count resets to zero on any differing pixel, so an area that never stops changing keeps
    // this loop running.
    for (int stable = 0; stable < 3;)
    {
        run (60);
        auto now = grab (editorArea);
        stable = test_support::differingPixels (previous, now) == 0 ? stable + 1 : 0;
        previous = now;
    }
    return previous;
}

juce::Image HostedEditorTest::fullPaint (const Runner& run)
{
    {
        struct CoveringWindow : juce::Component
        {
            void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::magenta); }
        } cover;
        cover.setOpaque (true);
        cover.setBounds (window->getScreenBounds());
        cover.addToDesktop (0);
        cover.setVisible (true);
        cover.toFront (false);

        // A solid magenta image the size of the cover, so the wait succeeds only once the whole
        // editor area on screen shows the cover.
        juce::Image covered (juce::Image::RGB, cover.getWidth(), cover.getHeight(), false);
        covered.clear (covered.getBounds(), juce::Colours::magenta);
        EXPECT_TRUE (test_support::repeatUntil ([&]
                                                { return test_support::differingPixels (covered, grab()) == 0; },
                                                [&]
                                                { run (20); }))
            << "the cover hides the whole editor";
    }
    // The cover is destroyed when the inner block closes and leaves the desktop, so the editor
    // must repaint every pixel it uncovers before the capture settles.
    return settled (window->getEditor().getLocalBounds(), run);
}

} // namespace host_test
