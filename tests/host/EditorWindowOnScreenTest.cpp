// The editor as a person meets it: opened by a host in a real window under X, looked at through
// the screen's pixels and driven with the real pointer and keyboard (xdotool). Positions are the
// editor's own pixels at its initial 518 x 647.
#include "HostedEditorTest.h"
#include "HostedPlugin.h"
#include "support/MessageLoop.h"
#include "support/ProjectChangeCounter.h"
#include "support/ScreenPixels.h"
#include "support/Xdo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <ostream>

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
const juce::Point<int> mixKnob { 427, 568 }; // in the knob panel over the read-out
const juce::Point<int> seventhHarmonic { 111, 143 }, ninthHarmonic { 135, 143 };
const juce::Point<int> splineModeButton { 59, 68 }, equationModeButton { 131, 68 };
const juce::Point<int> emptyPlotPoint { 150, 200 }, besideTheMiddleAnchor { 259, 358 }; // in the spline mode
const juce::Point<int> dcBlockSwitch { 167, 627 };
const juce::Point<int> nextPresetChevron { 74, 32 };
const juce::Rectangle<int> panelArea { 0, 50, 518, 545 };
const juce::Rectangle<int> aboveTheReadout { 300, 512, 160, 90 };
const juce::Rectangle<int> bottomRightCorner { 389, 578, 123, 63 }; // where the framework would put its badge

juce::String hex (juce::Colour c)
{
    return c.toDisplayString (false);
}

bool near (juce::Colour a, juce::Colour b, int tolerance = 6)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

using test_support::differingPixels;

/** The hosted editor, looked at through the screen's pixels. */
class EditorWindowOnScreen : public host_test::HostedEditorTest
{
protected:
    juce::Colour pixel (juce::Point<int> editorPoint) const { return test_support::screenPixel (onScreen (editorPoint)); }

    /** One block of the host's audio in real time, with a single peak, then 10 ms of the host's loop. */
    void play (float peak)
    {
        block.clear();
        for (int channel = 0; channel < block.getNumChannels(); ++channel)
            block.setSample (channel, 100, peak);
        plugin->processBlock (block, midi);
        test_support::runMessageLoop (10);
    }

    /** Blocks whose peaks rise and fall as music does; each level repaints a part of the curve. */
    void playMusic (int blocks)
    {
        for (int i = 0; i < blocks; ++i)
            play (0.2f + 0.7f * std::abs (std::sin (0.37f * static_cast<float> (i))));
    }

    /** Runs the host's loop while it plays blocks at a steady peak. */
    Runner playingSteadily (float peak)
    {
        return [this, peak] (int milliseconds)
        {
            for (int elapsed = 0; elapsed < milliseconds; elapsed += 10)
                play (peak);
        };
    }

private:
    juce::AudioBuffer<float> block { 2, 512 };
    juce::MidiBuffer midi;
};

// Declared first: a run of the whole program opens the process's first editor here too.
TEST_F (EditorWindowOnScreen, TheFirstEditorOfTheProcessShowsNoBadgeInItsCorner)
{
    HOST_TEST_REQUIRE_DISPLAY();
    const auto atFirst = settled (bottomRightCorner);

    // A badge would stay for two seconds from the first paint and fade out over two more.
    test_support::runMessageLoop (4500);
    EXPECT_LT (differingPixels (atFirst, settled (bottomRightCorner)), 20) << "the corner shows the editor from its first paint on";
}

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

    ASSERT_TRUE (test_support::xdo::click (onScreen (oversamplingChoice)));
    ASSERT_TRUE (waitFor ([&]
                          { return differingPixels (before, grab (belowTheChoice)) > 500; }))
        << "the menu opens below the choice, with room on the screen";

    // A menu takes no click in the first moments after it opens.
    test_support::runMessageLoop (500);
    ASSERT_TRUE (test_support::xdo::moveTo (onScreen (fourTimesItem)));
    test_support::runMessageLoop (100);
    ASSERT_TRUE (test_support::xdo::run ("click 1"));
    EXPECT_TRUE (waitFor ([&]
                          { return plugin->getLatencySamples() > 0; }))
        << "a factor above 1x adds latency";
}

TEST_F (EditorWindowOnScreen, HoveringTheMixerReadoutShowsTheKnobsAbove)
{
    HOST_TEST_REQUIRE_DISPLAY();
    const auto closed = settled (aboveTheReadout);

    ASSERT_TRUE (test_support::xdo::moveTo (onScreen (mixerReadout)));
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
    ASSERT_TRUE (test_support::xdo::click (onScreen (drawModeButton)));
    park();
    const auto drawMode = settled (panelArea);
    const auto stateBefore = host_test::componentStateOf (*plugin);

    // A flat stroke across the upper half of the plot.
    ASSERT_TRUE (test_support::xdo::drag (onScreen (juce::Point<int> (80, 300)), onScreen (juce::Point<int> (440, 300)), 24));
    park();
    ASSERT_TRUE (waitFor ([&]
                          { return host_test::componentStateOf (*plugin) != stateBefore; }))
        << "the stroke is recorded when the button comes up";
    EXPECT_GT (differingPixels (drawMode, settled (panelArea)), 200) << "the curve on screen follows";

    ASSERT_TRUE (test_support::xdo::key ("ctrl+z"));
    EXPECT_TRUE (waitFor ([&]
                          { return host_test::componentStateOf (*plugin) == stateBefore; }))
        << "Ctrl+Z undoes the stroke";
    EXPECT_LT (differingPixels (drawMode, settled (panelArea)), 50);
}

/** A preset file of a flat curve at 0.25, in the form the plug-in reads. */
void writeFlatPreset (const juce::File& file)
{
    juce::MemoryOutputStream table;
    for (int i = 0; i < 16384; ++i)
        table.writeDouble (0.25); // little-endian
    juce::MemoryBlock compressed;
    {
        juce::GZIPCompressorOutputStream zlib (new juce::MemoryOutputStream (compressed, false), 9, true);
        zlib.write (table.getData(), table.getDataSize());
    }

    juce::ValueTree preset ("Preset"), transferFunction ("transferFunction"), baseLayer ("baseLayer");
    preset.setProperty ("formatVersion", 3, nullptr);
    baseLayer.setProperty ("compression", "zlib", nullptr);
    baseLayer.setProperty ("data", compressed, nullptr);
    transferFunction.appendChild (baseLayer, nullptr);
    preset.appendChild (transferFunction, nullptr);

    juce::MemoryOutputStream bytes;
    preset.writeToStream (bytes);
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getDataSize()));
}

// Without being told, a DAW would close a project with a drawn curve without asking to save it.
TEST_F (EditorWindowOnScreen, EveryStepTheUserTakesMarksTheHostsProjectChangedOnce)
{
    HOST_TEST_REQUIRE_DISPLAY();
    const auto userPresets = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Orvilo/Transfer Functions");
    writeFlatPreset (userPresets.getChildFile ("Flat.tfunc"));

    // The plug-in's setDirty reaches the hosted instance's listeners as such a report.
    test_support::ProjectChangeCounter host;
    plugin->addListener (&host);
    test_support::runMessageLoop (300);
    EXPECT_EQ (host.changes.load(), 0) << "an open editor alone changes nothing";

    struct Step
    {
        const char* name;
        std::function<bool()> act;
        int changes;
    };
    const Step steps[] = {
        { "switch to the painting mode", [&]
          { return test_support::xdo::click (onScreen (drawModeButton)); },
          1 },
        { "a paint stroke of many pointer moves", [&]
          { return test_support::xdo::drag (onScreen (juce::Point<int> (80, 300)), onScreen (juce::Point<int> (440, 300)), 24); },
          1 },
        { "undo", []
          { return test_support::xdo::key ("ctrl+z"); },
          1 },
        { "redo", []
          { return test_support::xdo::key ("ctrl+shift+z"); },
          1 },
        { "a switch setting", [&]
          { return test_support::xdo::click (onScreen (dcBlockSwitch)); },
          1 },
        { "the next preset", [&]
          { return test_support::xdo::click (onScreen (nextPresetChevron)); },
          1 },
        { "the host restores a state of its own", [&]
          {
              host_test::setComponentState (*plugin, host_test::componentStateOf (*plugin));
              return true;
          },
          0 },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        const int before = host.changes.load();
        ASSERT_TRUE (step.act());
        park();

        if (step.changes > 0)
        {
            EXPECT_TRUE (waitFor ([&]
                                  { return host.changes.load() > before; }));
        }
        test_support::runMessageLoop (400); // room for reports that should not come
        EXPECT_EQ (host.changes.load() - before, step.changes);
    }

    plugin->removeListener (&host);

    // The steps did what they were meant to: the switch is off and the preset is the current one.
    const auto state = host_test::componentStateOf (*plugin);
    juce::MemoryInputStream trees (state, false);
    juce::ValueTree::readFromStream (trees); // the parameters
    const auto settings = juce::ValueTree::readFromStream (trees);
    const auto curve = juce::ValueTree::readFromStream (trees);
    EXPECT_FALSE (static_cast<bool> (settings["dcBlocking"]));
    EXPECT_TRUE (curve["currentPresetPath"].toString().endsWith ("/Flat.tfunc")) << curve["currentPresetPath"].toString();
}

TEST_F (EditorWindowOnScreen, HoldingTheLogoLetsTheSkierRideUntilItIsReleased)
{
    HOST_TEST_REQUIRE_DISPLAY();
    const auto idle = settled (panelArea);

    ASSERT_TRUE (test_support::xdo::moveTo (onScreen (logo)));
    ASSERT_TRUE (test_support::xdo::press());
    EXPECT_TRUE (waitFor ([&]
                          { return differingPixels (idle, grab (panelArea)) > 100; }))
        << "a skier appears over the curve";

    ASSERT_TRUE (test_support::xdo::release());
    park();
    EXPECT_TRUE (waitFor ([&]
                          { return differingPixels (idle, grab (panelArea)) < 20; }))
        << "and leaves when the logo is let go";
}

TEST_F (EditorWindowOnScreen, AMovingInputLevelDrawsWhatAFullPaintDrawsAndLeavesNoTraceWhenItFades)
{
    HOST_TEST_REQUIRE_DISPLAY();
    plugin->prepareToPlay (48000.0, 512);
    const auto quiet = settled (panelArea);
    playMusic (100);

    // A steady level: the picture that many partial repaints left is the one a full paint draws.
    const auto steady = playingSteadily (0.6f);
    steady (500);
    const auto lit = grab (panelArea);
    EXPECT_GT (differingPixels (quiet, lit), 50) << "the highlight shows while the input plays";
    EXPECT_LT (differingPixels (lit, fullPaint (steady).getClippedImage (panelArea)), 20) << "painted in full once uncovered";

    // Silence: the meter falls, the highlight goes out and the picture is the quiet one again.
    playingSteadily (0.0f) (1500);
    EXPECT_LT (differingPixels (quiet, settled (panelArea)), 20);
    plugin->releaseResources();
}

//==============================================================================
/** Something laid over the curve, opened and changed as a person does it with the pointer. */
struct OverlayCase
{
    const char* name;
    std::optional<juce::Point<int>> modeButton; // clicked first
    juce::Point<int> opensAt; // the pointer rests here to open it
    juce::Point<int> movesTo; // then here: what lies under the pointer, and the help line, change
};

std::ostream& operator<< (std::ostream& os, const OverlayCase& c) { return os << c.name; }

class EditorOverlayOnScreen : public EditorWindowOnScreen, public ::testing::WithParamInterface<OverlayCase>
{
};

// What the window keeps after many partial repaints is the picture a full paint of the editor
// draws: as the overlay opens, and after the level, the pointer and the help line changed under it.
TEST_P (EditorOverlayOnScreen, ShowsWhatAFullPaintDrawsAsItOpensAndAfterChangesUnderIt)
{
    HOST_TEST_REQUIRE_DISPLAY();
    const auto& c = GetParam();
    plugin->prepareToPlay (48000.0, 512);
    const auto quiet = playingSteadily (0.0f);
    if (c.modeButton.has_value())
    {
        ASSERT_TRUE (test_support::xdo::click (onScreen (*c.modeButton)));
        park();
    }
    const auto before = settled (window->getEditor().getLocalBounds(), quiet);

    ASSERT_TRUE (test_support::xdo::moveTo (onScreen (c.opensAt)));
    ASSERT_TRUE (waitFor ([&]
                          { return differingPixels (before, grab()) > 100; }))
        << "it opens";
    const auto open = settled (window->getEditor().getLocalBounds(), quiet);
    EXPECT_EQ (differingPixels (open, fullPaint (quiet)), 0) << "as it opens";

    playMusic (60);
    ASSERT_TRUE (test_support::xdo::moveTo (onScreen (c.movesTo)));
    playMusic (40);
    const auto steady = playingSteadily (0.6f);
    const auto changed = settled (window->getEditor().getLocalBounds(), steady);
    EXPECT_GT (differingPixels (open, changed), 100) << "the level, the pointer and the help line changed";
    EXPECT_EQ (differingPixels (changed, fullPaint (steady)), 0) << "after the changes under it";
    plugin->releaseResources();
}

INSTANTIATE_TEST_SUITE_P (
    Overlays,
    EditorOverlayOnScreen,
    ::testing::Values (OverlayCase { "knobPanel", std::nullopt, mixerReadout, mixKnob },
                       OverlayCase { "balanceLineNamingASlider", std::nullopt, seventhHarmonic, ninthHarmonic },
                       OverlayCase { "splineAnchors", splineModeButton, emptyPlotPoint, besideTheMiddleAnchor }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

// Over the bottom of the curve the knob panel shows its knobs on the window's background; the
// plot's lines, seen through it, ran along their foot and cut them off to the eye.
TEST_F (EditorWindowOnScreen, TheKnobPanelShowsNothingOfTheCurveBehindIt)
{
    HOST_TEST_REQUIRE_DISPLAY();
    // Inside its outline, below the rounded corners.
    const juce::Rectangle<int> insideThePanel { 276, 513, 198, 94 };
    const auto panelOver = [&]
    {
        const auto closed = settled (insideThePanel);
        EXPECT_TRUE (test_support::xdo::moveTo (onScreen (mixerReadout)));
        EXPECT_TRUE (waitFor ([&]
                              { return differingPixels (closed, grab (insideThePanel)) > 2000; }));
        const auto open = settled (insideThePanel);
        park();
        EXPECT_TRUE (waitFor ([&]
                              { return differingPixels (closed, grab (insideThePanel)) < 20; }));
        return open;
    };

    const auto overTheHarmonicPlot = panelOver();
    ASSERT_TRUE (test_support::xdo::click (onScreen (equationModeButton))); // a taller plot, its grid lines elsewhere
    park();
    EXPECT_EQ (differingPixels (overTheHarmonicPlot, panelOver()), 0);
}

} // namespace
