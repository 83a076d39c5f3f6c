// The editor as a person meets it: opened by a host in a real window under X, looked at through
// the screen's pixels and driven with the real pointer and keyboard (xdotool). Positions are the
// editor's own pixels at its initial 518 x 647.
#include "HostedEditorWindow.h"
#include "HostedPlugin.h"
#include "ScreenPixels.h"
#include "Xdo.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{

// Landmarks of the window in the harmonic mode it opens in.
const juce::Point<int> headerBackground { 3, 47 };
const juce::Point<int> panelBackground { 259, 67 };
const juce::Point<int> plotCentre { 259, 387 };
const juce::Point<int> logo { 32, 25 };
const juce::Point<int> drawModeButton { 95, 67 };
const juce::Point<int> oversamplingChoice { 85, 627 };
const juce::Rectangle<int> belowTheChoice { 30, 650, 120, 100 }; // the choice's menu: 1x..16x, 18 pixels a row
const juce::Point<int> fourTimesItem { 65, 693 };
const juce::Point<int> mixerReadout { 380, 627 };
const juce::Point<int> awayFromEverything { 259, 660 }; // below the window
const juce::Rectangle<int> panelArea { 0, 50, 518, 545 };
const juce::Rectangle<int> aboveTheReadout { 300, 512, 160, 90 };

juce::String hex (juce::Colour c)
{
    return c.toDisplayString (false);
}

bool near (juce::Colour a, juce::Colour b, int tolerance = 6)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

/** How many pixels of two equally sized images differ clearly. */
int differingPixels (const juce::Image& a, const juce::Image& b)
{
    const juce::Image::BitmapData first (a, juce::Image::BitmapData::readOnly), second (b, juce::Image::BitmapData::readOnly);
    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (! near (first.getPixelColour (x, y), second.getPixelColour (x, y), 12))
                ++count;
    return count;
}

/** The plug-in hosted with its editor open, the pointer parked outside it. */
class EditorWindowOnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! host_test::hasDisplay())
            return;
        plugin = host_test::createVeltrane();
        window = std::make_unique<host_test::HostedEditorWindow> (*plugin, juce::Point<int> (100, 100));
        park();
        // The framework's splash covers the bottom-right corner of a process's first editor for a few seconds.
        test_support::runMessageLoop (4500);
    }

    void TearDown() override
    {
        window.reset();
        plugin.reset();
    }

    juce::Point<int> onScreen (juce::Point<int> editorPoint) const { return window->toScreen (editorPoint); }
    juce::Rectangle<int> onScreen (juce::Rectangle<int> editorArea) const { return editorArea + window->toScreen ({}); }
    juce::Colour pixel (juce::Point<int> editorPoint) const { return host_test::screenPixel (onScreen (editorPoint)); }
    juce::Image grab (juce::Rectangle<int> editorArea) const { return host_test::grabScreen (onScreen (editorArea)); }

    void park() { ASSERT_TRUE (host_test::xdo::moveTo (onScreen (awayFromEverything))); }

    /** Runs the loop until the pixels of the area settle after a change (no change for a few paints). */
    juce::Image settled (juce::Rectangle<int> editorArea)
    {
        auto previous = grab (editorArea);
        for (int stable = 0; stable < 3;)
        {
            test_support::runMessageLoop (60);
            auto now = grab (editorArea);
            stable = differingPixels (previous, now) == 0 ? stable + 1 : 0;
            previous = now;
        }
        return previous;
    }

    /** Runs the message loop until the condition holds. */
    static bool waitFor (const std::function<bool()>& condition) { return test_support::runMessageLoopUntil (condition); }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<host_test::HostedEditorWindow> window;
};

TEST_F (EditorWindowOnScreen, ShowsBackgroundPanelAndCurve)
{
    HOST_TEST_REQUIRE_DISPLAY();

    EXPECT_TRUE (near (pixel (headerBackground), juce::Colour (0xff333231))) << hex (pixel (headerBackground));
    const auto panelColour = juce::Colour::fromHSV (0.0167f, 0.02f, 0.14f, 1.0f);
    EXPECT_TRUE (near (pixel (panelBackground), panelColour)) << hex (pixel (panelBackground)) << " expected " << hex (panelColour);

    // The identity curve crosses the plot's centre in the curve colour (a warm, light red).
    const auto around = grab (juce::Rectangle<int> (9, 9).withCentre (plotCentre));
    bool curveSeen = false;
    for (int y = 0; y < around.getHeight(); ++y)
        for (int x = 0; x < around.getWidth(); ++x)
        {
            const auto c = around.getPixelAt (x, y);
            curveSeen = curveSeen || (c.getRed() > 180 && c.getRed() > c.getGreen() + 50 && c.getRed() > c.getBlue() + 50);
        }
    EXPECT_TRUE (curveSeen);
}

TEST_F (EditorWindowOnScreen, APopupMenuChoiceChangesTheOversampling)
{
    HOST_TEST_REQUIRE_DISPLAY();
    ASSERT_EQ (plugin->getLatencySamples(), 0);
    const auto before = settled (belowTheChoice);

    ASSERT_TRUE (host_test::xdo::click (onScreen (oversamplingChoice)));
    ASSERT_TRUE (waitFor ([&]
                          { return differingPixels (before, grab (belowTheChoice)) > 500; }))
        << "the menu opens below the choice, with room on the screen";

    // A menu takes no click in the first moments after it opens.
    test_support::runMessageLoop (500);
    ASSERT_TRUE (host_test::xdo::moveTo (onScreen (fourTimesItem)));
    test_support::runMessageLoop (100);
    ASSERT_TRUE (host_test::xdo::run ("click 1"));
    EXPECT_TRUE (waitFor ([&]
                          { return plugin->getLatencySamples() > 0; }))
        << "a factor above 1x adds latency";
}

TEST_F (EditorWindowOnScreen, HoveringTheMixerReadoutShowsTheKnobsAbove)
{
    HOST_TEST_REQUIRE_DISPLAY();
    const auto closed = settled (aboveTheReadout);

    ASSERT_TRUE (host_test::xdo::moveTo (onScreen (mixerReadout)));
    EXPECT_TRUE (waitFor ([&]
                          { return differingPixels (closed, grab (aboveTheReadout)) > 2000; }));

    park();
    EXPECT_TRUE (waitFor ([&]
                          { return differingPixels (closed, grab (aboveTheReadout)) < 20; }))
        << "the knob panel closes when the pointer leaves";
}

TEST_F (EditorWindowOnScreen, APaintStrokeChangesTheCurveAndCtrlZTakesItBack)
{
    HOST_TEST_REQUIRE_DISPLAY();
    ASSERT_TRUE (host_test::xdo::click (onScreen (drawModeButton)));
    park();
    const auto drawMode = settled (panelArea);
    const auto stateBefore = host_test::componentStateOf (*plugin);

    // A flat stroke across the upper half of the plot.
    ASSERT_TRUE (host_test::xdo::drag (onScreen (juce::Point<int> (80, 300)), onScreen (juce::Point<int> (440, 300)), 24));
    park();
    ASSERT_TRUE (waitFor ([&]
                          { return host_test::componentStateOf (*plugin) != stateBefore; }))
        << "the stroke is recorded when the button comes up";
    EXPECT_GT (differingPixels (drawMode, settled (panelArea)), 200) << "the curve on screen follows";

    ASSERT_TRUE (host_test::xdo::key ("ctrl+z"));
    EXPECT_TRUE (waitFor ([&]
                          { return host_test::componentStateOf (*plugin) == stateBefore; }))
        << "Ctrl+Z undoes the stroke";
    EXPECT_LT (differingPixels (drawMode, settled (panelArea)), 50);
}

TEST_F (EditorWindowOnScreen, HoldingTheLogoLetsTheSkierRideUntilItIsReleased)
{
    HOST_TEST_REQUIRE_DISPLAY();
    const auto idle = settled (panelArea);

    ASSERT_TRUE (host_test::xdo::moveTo (onScreen (logo)));
    ASSERT_TRUE (host_test::xdo::press());
    EXPECT_TRUE (waitFor ([&]
                          { return differingPixels (idle, grab (panelArea)) > 100; }))
        << "a skier appears over the curve";

    ASSERT_TRUE (host_test::xdo::release());
    park();
    EXPECT_TRUE (waitFor ([&]
                          { return differingPixels (idle, grab (panelArea)) < 20; }))
        << "and leaves when the logo is let go";
}

} // namespace
