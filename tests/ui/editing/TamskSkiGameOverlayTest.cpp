#include "ui/editing/TamskSkiGameOverlay.h"

#include "ui/editing/TransferFunctionPanel.h"
#include "ui/widgets/SvgDrawable.h"

#include "harness/EditorFixture.h"
#include "harness/Snapshot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace transfer_function_editor
{
// Readable states in failure messages.
std::ostream& operator<< (std::ostream& out, TamskSkiGameOverlay::GameState s)
{
    constexpr const char* names[] { "Idle", "Riding", "Airborne", "Finished" };
    return out << names[static_cast<int> (s)];
}
} // namespace transfer_function_editor

namespace
{
using transfer_function_editor::TamskSkiGameOverlay;
using GameState = TamskSkiGameOverlay::GameState;
using Curve = double (*) (double input);

constexpr int finishPauseTicks = 15; // 0.5 s at 30 ticks per second
constexpr int rideLimitTicks = 3000; // 100 s
constexpr int tickBudget = rideLimitTicks + 2 * finishPauseTicks;

// Fake terrains, as curve value over input -1..1. The skier's height is (value + 1) / 2.
double identity (double t) { return t; }
double flat (double) { return 0.0; }
double cliff (double t) { return t > 0.2 ? t : -0.6; } // a drop onto a lower plateau
double abyss (double t) { return t > 0.5 ? t : -5.0; } // a drop far below the fall limit
double steepRun (double t) { return 5.0 * (t + 1.0) - 1.0; } // slope 5 all the way down
double steepClimb (double t) { return 39.0 - 20.0 * (t + 1.0); } // rises by 20 toward the left end

/** One tick of a ride as the overlay reports it. */
struct Moment
{
    GameState state;
    double x, y, speed, ground;
};

class SkiOverlay : public ui_test::EditorFixture
{
protected:
    /** Puts a fake curve into the model and refreshes the display curve the overlay rides on. */
    void setCurve (Curve curve)
    {
        auto& m = model();
        m.setRenderMode (dsp_core::LayeredTransferFunction::RenderMode::Base);
        for (int i = 0; i < m.getTableSize(); ++i)
            m.setBaseLayerValue (i, curve (m.indexToX (i)));
        engine.renderSynchronously();
    }

    static Moment now (const TamskSkiGameOverlay& o) { return { o.getState(), o.getX(), o.getY(), o.getSpeed(), o.terrainHeight (o.getX()) }; }

    /** Starts a game and ticks it until it stops by itself (or the budget runs out); the start is the first moment. */
    static std::vector<Moment> ride (TamskSkiGameOverlay& o, int maxTicks = tickBudget)
    {
        std::vector<Moment> moments;
        o.start();
        moments.push_back (now (o));
        for (int i = 0; i < maxTicks && o.isRunning(); ++i)
        {
            o.timerCallback();
            moments.push_back (now (o));
        }
        return moments;
    }

    /** Idle: hidden, clicks go through to the panel again, no more ticks. */
    static void expectStopped (const TamskSkiGameOverlay& o)
    {
        EXPECT_EQ (o.getState(), GameState::Idle);
        EXPECT_FALSE (o.isRunning());
        EXPECT_FALSE (o.isVisible());
        EXPECT_FALSE (o.isTimerRunning());
        bool clicks = true, children = true;
        o.getInterceptsMouseClicks (clicks, children);
        EXPECT_FALSE (clicks);
        EXPECT_FALSE (children);
    }

    /** Ticks until the state is reached; false when the budget runs out first. */
    static bool tickUntil (TamskSkiGameOverlay& o, GameState target, int maxTicks = tickBudget)
    {
        for (int i = 0; i < maxTicks && o.getState() != target; ++i)
            o.timerCallback();
        return o.getState() == target;
    }

    TamskSkiGameOverlay overlay { engine, nullptr };
};

//==============================================================================
enum class Ending
{
    leftEnd, // x reached 0
    fellOff, // dropped below -0.5
    rideLimit // 100 s of riding
};

struct RideCase
{
    const char* name;
    Curve curve;
    bool takesOff; // leaves the curve at some point
    bool landsAgain; // rides on after a flight
    Ending ending;
    bool reachesSpeedCap;
    std::optional<double> settledSpeed; // riding speed over the last second before the finish
};

void PrintTo (const RideCase& c, std::ostream* out) { *out << c.name; }

class SkiRide : public SkiOverlay,
                public ::testing::WithParamInterface<RideCase>
{
};

TEST_P (SkiRide, RidesFromTheRightEndUntilItFinishesThenIdlesAfterHalfASecond)
{
    const auto& c = GetParam();
    setCurve (c.curve);
    const auto moments = ride (overlay);

    // Starts at rest on the curve's right end.
    const auto& first = moments.front();
    EXPECT_EQ (first.state, GameState::Riding);
    EXPECT_EQ (first.x, 1.0);
    EXPECT_EQ (first.y, overlay.terrainHeight (1.0));
    EXPECT_EQ (first.speed, 0.0);

    // The finish: Finished for exactly the pause, then Idle.
    ASSERT_EQ (moments.back().state, GameState::Idle) << "still " << moments.back().state << " after " << tickBudget << " ticks";
    const auto finished = std::find_if (moments.begin(), moments.end(), [] (const Moment& m)
                                        { return m.state == GameState::Finished; });
    ASSERT_NE (finished, moments.end());
    const auto finishedAt = static_cast<int> (finished - moments.begin());
    EXPECT_EQ (std::count_if (moments.begin(), moments.end(), [] (const Moment& m)
                              { return m.state == GameState::Finished; }),
               finishPauseTicks)
        << "ticks spent in Finished";
    EXPECT_EQ (static_cast<int> (moments.size()) - 1 - finishedAt, finishPauseTicks) << "ticks from the finish to Idle";

    const auto& end = moments[static_cast<size_t> (finishedAt)];
    switch (c.ending)
    {
        case Ending::leftEnd:
            EXPECT_LE (end.x, 0.0);
            break;
        case Ending::fellOff:
            EXPECT_GT (end.x, 0.0);
            EXPECT_LT (end.y, -0.5);
            break;
        case Ending::rideLimit:
            EXPECT_EQ (finishedAt, rideLimitTicks);
            EXPECT_GT (end.x, 0.0);
            break;
    }

    bool tookOff = false, landed = false;
    double maxSpeed = 0.0;
    for (size_t i = 1; i <= static_cast<size_t> (finishedAt); ++i)
    {
        const auto& m = moments[i];
        const auto& before = moments[i - 1];
        EXPECT_LE (m.x, before.x) << "tick " << i << ": the skier only travels toward the left end";
        EXPECT_LE (m.speed, 1.5) << "tick " << i;
        maxSpeed = std::max (maxSpeed, m.speed);

        const auto state = (m.state == GameState::Finished) ? (m.y > m.ground ? GameState::Airborne : GameState::Riding) : m.state;
        if (state == GameState::Riding)
            EXPECT_EQ (m.y, m.ground) << "tick " << i << ": on the curve";
        else
            EXPECT_GE (m.y, m.ground) << "tick " << i << ": above the curve";

        tookOff = tookOff || state == GameState::Airborne;
        landed = landed || (state == GameState::Riding && before.state == GameState::Airborne);
    }
    EXPECT_EQ (tookOff, c.takesOff);
    EXPECT_EQ (landed, c.landsAgain);

    if (c.reachesSpeedCap)
        EXPECT_EQ (maxSpeed, 1.5);
    else
        EXPECT_LT (maxSpeed, 1.5);

    if (c.settledSpeed)
    {
        for (size_t i = static_cast<size_t> (finishedAt - 30); i < static_cast<size_t> (finishedAt); ++i)
            ASSERT_NEAR (moments[i].speed, *c.settledSpeed, 0.001) << "tick " << i;
    }

    // Stopped by itself.
    expectStopped (overlay);
}

INSTANTIATE_TEST_SUITE_P (Overlay,
                          SkiRide,
                          ::testing::Values (
                              // Down the diagonal from the top-right corner to the bottom-left.
                              RideCase { "identity", identity, false, false, Ending::leftEnd, false, {} },
                              // The push toward 0.23 balanced by the ground drag.
                              RideCase { "flat", flat, false, false, Ending::leftEnd, false, 0.154 },
                              // Drops faster than the free-flight arc: off the edge, onto the plateau.
                              RideCase { "cliff", cliff, true, true, Ending::leftEnd, false, {} },
                              RideCase { "abyss", abyss, true, false, Ending::fellOff, false, {} },
                              RideCase { "steepRun", steepRun, false, false, Ending::leftEnd, true, {} },
                              // Pushed uphill at a crawl until the ride limit.
                              RideCase { "steepClimb", steepClimb, false, false, Ending::rideLimit, false, {} }),
                          [] (const auto& testInfo)
                          { return std::string (testInfo.param.name); });

} // namespace

//==============================================================================
TEST_F (SkiOverlay, StartPutsTheSkierOnTheTopRightCornerLeaningWithTheSlopeAndTakesTheMouse)
{
    setCurve (identity);
    overlay.setVisible (true); // as the editor window adds it
    ASSERT_FALSE (overlay.isRunning());

    overlay.start();

    EXPECT_TRUE (overlay.isRunning());
    EXPECT_EQ (overlay.getState(), GameState::Riding);
    EXPECT_EQ (overlay.getX(), 1.0);
    EXPECT_NEAR (overlay.getY(), 1.0, 1.0e-12);
    EXPECT_NEAR (overlay.getAngle(), std::atan2 (1.0, 1.0) / 2.0, 1.0e-6) << "half the slope's angle";
    EXPECT_FALSE (overlay.isTucked());
    EXPECT_TRUE (overlay.isVisible());
    bool clicks = false, children = false;
    overlay.getInterceptsMouseClicks (clicks, children);
    EXPECT_TRUE (clicks);
    EXPECT_TRUE (children);
    EXPECT_TRUE (overlay.isTimerRunning());
    EXPECT_EQ (overlay.getTimerInterval(), 33);
}

//==============================================================================
struct StopCase
{
    const char* name;
    Curve curve;
    GameState reached; // stop once the game is in this state ...
    int moreTicks; // ... and this many ticks later
};

void PrintTo (const StopCase& c, std::ostream* out) { *out << c.name; }

class SkiStop : public SkiOverlay,
                public ::testing::WithParamInterface<StopCase>
{
};

TEST_P (SkiStop, HidesAtOnceLetsClicksThroughAndAFreshStartRidesAgain)
{
    const auto& c = GetParam();
    setCurve (c.curve);
    overlay.start();
    ASSERT_TRUE (tickUntil (overlay, c.reached));
    for (int i = 0; i < c.moreTicks; ++i)
        overlay.timerCallback();
    ASSERT_EQ (overlay.getState(), c.reached);

    overlay.stop();

    expectStopped (overlay);

    // A tick that was already on its way changes nothing.
    overlay.timerCallback();
    expectStopped (overlay);

    overlay.start();
    EXPECT_EQ (overlay.getState(), GameState::Riding);
    EXPECT_EQ (overlay.getX(), 1.0);
    EXPECT_EQ (overlay.getSpeed(), 0.0);
    EXPECT_TRUE (overlay.isVisible());
}

INSTANTIATE_TEST_SUITE_P (Overlay,
                          SkiStop,
                          ::testing::Values (StopCase { "rightAfterStart", identity, GameState::Riding, 0 },
                                             StopCase { "midRide", identity, GameState::Riding, 20 },
                                             StopCase { "inTheAir", cliff, GameState::Airborne, 2 },
                                             StopCase { "duringTheFinishPause", identity, GameState::Finished, 5 }),
                          [] (const auto& testInfo)
                          { return std::string (testInfo.param.name); });

//==============================================================================
struct TerrainCase
{
    const char* name;
    Curve curve;
    double x;
    double height, slope;
    double tolerance;
};

void PrintTo (const TerrainCase& c, std::ostream* out) { *out << c.name; }

double parabola (double t) { return t * t; }
double stepUp (double t) { return t < 0.0 ? -1.0 : 1.0; }

class SkiTerrain : public SkiOverlay,
                   public ::testing::WithParamInterface<TerrainCase>
{
};

TEST_P (SkiTerrain, HeightAndSlopeFollowTheDisplayCurve)
{
    const auto& c = GetParam();
    setCurve (c.curve);
    EXPECT_NEAR (overlay.terrainHeight (c.x), c.height, c.tolerance);
    EXPECT_NEAR (overlay.terrainSlope (c.x), c.slope, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P (Overlay,
                          SkiTerrain,
                          ::testing::Values (TerrainCase { "identityMiddle", identity, 0.5, 0.5, 1.0, 1.0e-9 },
                                             TerrainCase { "identityLeftEnd", identity, 0.0, 0.0, 0.0, 1.0e-9 },
                                             // The slope looks back 0.001, so it is 0 within that of the left end.
                                             TerrainCase { "identityNearLeftEnd", identity, 0.0005, 0.0005, 0.0, 1.0e-9 },
                                             TerrainCase { "identityBeyondLeft", identity, -3.0, 0.0, 0.0, 1.0e-9 },
                                             TerrainCase { "identityBeyondRight", identity, 7.0, 1.0, 0.0, 1.0e-9 },
                                             // y = x^2-like: height (0.25 + 1) / 2 and slope 2t at t = 0.5.
                                             TerrainCase { "parabola", parabola, 0.75, 0.625, 1.0, 0.005 },
                                             // Halfway between the two display points around the step: their mean.
                                             TerrainCase { "betweenPointsOfAStep", stepUp, 0.5, 0.5, 500.0, 1.0e-6 }),
                          [] (const auto& testInfo)
                          { return std::string (testInfo.param.name); });

//==============================================================================
/** The overlay over a transfer-function panel, laid out as the editor window does. */
class SkiOverPanel : public SkiOverlay
{
protected:
    SkiOverPanel()
    {
        editor.setSize (518, 647);
        editor.setVisible (true);
        panel.setBounds (0, 50, 518, 545);
        editor.addAndMakeVisible (panel);
        skiOverlay.setAlwaysOnTop (true);
        editor.addAndMakeVisible (skiOverlay);
        skiOverlay.setBounds (panel.getBounds());
    }

    juce::Rectangle<float> plotArea() { return panel.getVisualizer().getPlotArea(); }

    /** A point on the curve view's plot in the overlay's coordinates. */
    juce::Point<float> onOverlay (juce::Point<float> onPlot) { return skiOverlay.getLocalPoint (&panel.getVisualizer(), onPlot); }

    juce::Component editor;
    transfer_function_editor::TransferFunctionPanel panel { controller };
    TamskSkiGameOverlay skiOverlay { engine, &panel };
};

TEST_F (SkiOverPanel, PositionsMapOntoTheCurveViewsPlot)
{
    ASSERT_FALSE (plotArea().isEmpty());
    ASSERT_NE (onOverlay (plotArea().getTopLeft()), plotArea().getTopLeft()) << "the view is offset inside the panel";

    EXPECT_EQ (skiOverlay.toComponentPoint (0.0, 0.0), onOverlay (plotArea().getBottomLeft()));
    EXPECT_EQ (skiOverlay.toComponentPoint (1.0, 1.0), onOverlay (plotArea().getTopRight()));
    EXPECT_EQ (skiOverlay.toComponentPoint (0.5, 0.5), onOverlay (plotArea().getCentre()));
    EXPECT_EQ (skiOverlay.toComponentPoint (0.0, -0.5), onOverlay (plotArea().getBottomLeft().translated (0.0f, plotArea().getHeight() / 2.0f)));

    EXPECT_EQ (overlay.toComponentPoint (0.5, 0.5), juce::Point<float>()) << "no panel: the origin";
}

TEST_F (SkiOverPanel, ClicksOnThePanelGoToTheOverlayWhileAGameRuns)
{
    setCurve (identity);
    const auto onPlot = editor.getLocalPoint (&panel.getVisualizer(), plotArea().getCentre()).toInt();
    const auto reachesPanel = [&]
    {
        auto* receiver = editor.getComponentAt (onPlot);
        return receiver == &panel || panel.isParentOf (receiver);
    };

    EXPECT_TRUE (skiOverlay.isVisible());
    EXPECT_TRUE (reachesPanel()) << "idle, the overlay lets clicks through";

    skiOverlay.start();
    EXPECT_EQ (editor.getComponentAt (onPlot), &skiOverlay);
    for (int i = 0; i < 30; ++i)
        skiOverlay.timerCallback();
    ASSERT_TRUE (skiOverlay.isRunning());
    EXPECT_EQ (editor.getComponentAt (onPlot), &skiOverlay);

    skiOverlay.stop();
    EXPECT_TRUE (reachesPanel());
}

//==============================================================================
TEST_F (SkiOverlay, DrawingsAreParsedOnceNotOnEveryPaint)
{
    setCurve (steepRun);
    int parses = 0;
    TamskSkiGameOverlay counted { engine, nullptr, [&parses] (const char* svg)
                                  {
                                      ++parses;
                                      return ui_core::parseSvg (svg);
                                  } };
    EXPECT_EQ (parses, 4) << "one per pose";

    counted.setBounds (0, 0, 100, 100);
    counted.start();
    juce::Image canvas (juce::Image::ARGB, 100, 100, true);
    std::set<std::pair<bool, bool>> posesPainted;
    while (counted.isRunning())
    {
        counted.timerCallback();
        juce::Graphics g (canvas);
        counted.paint (g);
        posesPainted.insert ({ counted.isTucked(), counted.getAnimationFrame() });
    }

    EXPECT_TRUE (posesPainted.contains ({ false, false }) && posesPainted.contains ({ true, false })) << "upright and tucked painted";
    EXPECT_EQ (parses, 4);
}

//==============================================================================
const juce::Colour darkTone = juce::Colour::fromHSV (0.0167f, 0.02f, 0.08f, 1.0f);
const juce::Colour lightTone = juce::Colour::fromHSV (0.0167f, 0.02f, 0.7f, 1.0f);

/**
    Stand-ins for the four poses on the 24-unit canvas: a black square on the left edge at the
    height of the pose's number (0 at the top), and a white square in the bottom-right corner.
*/
std::unique_ptr<juce::Drawable> markedPose (const char* svg)
{
    int pose = 0;
    while (pose < 4 && svg != ui_core::getSkierSvg (ui_core::allSkierPoses[static_cast<size_t> (pose)]))
        ++pose;

    const auto text = juce::String (R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">)")
                      + R"(<rect width="24" height="24" fill="none"/>)"
                      + R"(<rect x="0" y=")" + juce::String (6 * pose) + R"(" width="6" height="6" fill="#000000"/>)"
                      + R"(<rect x="18" y="18" width="6" height="6" fill="#ffffff"/></svg>)";
    return ui_core::parseSvg (text.toRawUTF8());
}

double kneeCurve (double t) { return t > 0.9 ? 6.0 * (t - 0.9) : 0.0; } // a short steep start onto a long flat

struct PoseCase
{
    const char* name;
    Curve curve;
    std::set<int> posesSeen; // by pose number: upright 0, 1, tucked 2, 3
};

void PrintTo (const PoseCase& c, std::ostream* out) { *out << c.name; }

class SkiPaint : public SkiOverPanel,
                 public ::testing::WithParamInterface<PoseCase>
{
};

TEST_P (SkiPaint, TheSkierStandsOnItsPointFacingLeftInThePoseOfItsState)
{
    const auto& c = GetParam();
    setCurve (c.curve);
    TamskSkiGameOverlay marked { engine, &panel, markedPose };
    marked.setAlwaysOnTop (true);
    editor.addAndMakeVisible (marked);
    marked.setBounds (panel.getBounds());

    const auto blank = ui_test::snapshot (marked);
    EXPECT_EQ (ui_test::countPixels (blank, juce::Colours::transparentBlack, 0), blank.getWidth() * blank.getHeight()) << "idle: nothing drawn";

    std::set<int> posesSeen;
    marked.start();
    while (marked.isRunning())
    {
        marked.timerCallback();
        // Checked where the board lies level, so the marks keep their places.
        if (marked.getState() != GameState::Riding || std::abs (marked.getAngle()) > 0.005)
            continue;

        const auto p = marked.toComponentPoint (marked.getX(), marked.getY()).roundToInt();
        const juce::Rectangle<int> square { p.x - 40, p.y - 72, 80, 80 };
        if (! marked.getLocalBounds().contains (square))
            continue;

        const auto image = marked.createComponentSnapshot (square, true, 1.0f);
        const auto dark = ui_test::boundsOfColour (image, darkTone).translated (square.getX() - p.x, square.getY() - p.y);
        const auto light = ui_test::boundsOfColour (image, lightTone).translated (square.getX() - p.x, square.getY() - p.y);

        // Mirrored: the left-edge mark lies right of the point, the bottom-right one left of it, the drawing's foot on it.
        ASSERT_NEAR (dark.getX(), 16, 2);
        ASSERT_NEAR (dark.getRight(), 32, 2);
        ASSERT_NEAR (light.getX(), -32, 2);
        ASSERT_NEAR (light.getRight(), -16, 2);
        ASSERT_NEAR (light.getBottom(), 0, 2);

        const int pose = (marked.isTucked() ? 2 : 0) + (marked.getAnimationFrame() ? 1 : 0);
        ASSERT_NEAR (dark.getY(), -64 + 16 * pose, 2) << "the drawing of pose " << pose;
        posesSeen.insert (pose);
    }

    EXPECT_EQ (posesSeen, c.posesSeen);
}

INSTANTIATE_TEST_SUITE_P (Overlay,
                          SkiPaint,
                          ::testing::Values (PoseCase { "flatRideUpright", flat, { 0, 1 } },
                                             PoseCase { "fastRunTucked", kneeCurve, { 2, 3 } }),
                          [] (const auto& testInfo)
                          { return std::string (testInfo.param.name); });
