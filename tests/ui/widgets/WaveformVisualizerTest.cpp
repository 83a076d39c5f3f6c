/*
 * Checks the waveform curve view. The fine and coarse grid line builders are checked directly, and
 * the curve path and the level gradient are checked by their geometry. The grid, cursor, brush
 * circle, marquee and highlight are checked by the pixels of snapshots. Mouse events must reach
 * the callback, and opacity must follow the background style. A last group measures the areas each
 * setter asks to repaint. Each of those tests sets the view up at the editor's size, makes one
 * change and then compares snapshots from before and after against the reported repaint areas.
 */
#include "ui/widgets/WaveformVisualizer.h"
#include "ui/theme/StyleBuilders.h"

#include "engine/TransferFunctionEngine.h"

#include "harness/MouseEvents.h"
#include "harness/RepaintCounter.h"
#include "harness/Snapshot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

namespace
{
using ui_core::DisplayAnchor;
using ui_core::WaveformVisualizer;
using namespace ui_test;

using Kind = WaveformVisualizer::SnapLine::Kind;

// Every snapshot is drawn over this single colour. A pixel that still matches it counts as
// untouched, so counts of backdrop pixels tell whether anything was painted.
const juce::Colour backdrop { 0xff000000 };

/** The points the editor hands over on a display tick: x_i = i / (n - 1) * 2 - 1 with the curve's values. */
std::vector<juce::Point<double>> curvePoints (const double* values, int n)
{
    // With n = 1024, point 512 gets x = 512 / 1023 * 2 - 1 ≈ 0.00098. With n = 1 the single point
    // sits at x = 0, which avoids the division by n - 1 = 0.
    std::vector<juce::Point<double>> points;
    for (int i = 0; i < n; ++i)
        points.push_back ({ n > 1 ? static_cast<double> (i) / (n - 1) * 2.0 - 1.0 : 0.0, values[i] });
    return points;
}

std::vector<juce::Point<double>> identityCurve()
{
    // A freshly built engine supplies its default display curve. The curve test below expects that
    // curve to be the identity y = x.
    const dsp_core::TransferFunctionEngine engine;
    return curvePoints (engine.getVisualizerCurve(), dsp_core::TransferFunctionEngine::displayCurveSize);
}

// ---- Fine grid ---------------------------------------------------------------------------------

struct SnapCase
{
    // Used as the test name suffix by the instantiation's name generator, so it must be a valid
    // identifier.
    const char* name;
    double spacing;
    // The number of lines snapGridLines must return for this spacing.
    size_t count;
    // Position t of the last line, compared within 1e-9 because the positions come from repeated
    // addition.
    double lastT;
    std::vector<std::pair<size_t, Kind>> kinds; // index -> kind, for the lines that matter
};

class SnapGrid : public ::testing::TestWithParam<SnapCase>
{
};

TEST_P (SnapGrid, LinesAtMultiplesOfTheSpacingWithBorderAndCentreColours)
{
    const auto& c = GetParam();
    // Returns lines with a position t and a kind. The expected t values here (0 to 1 in steps of
    // the spacing) put t on a scale where 0 and 1 are borders and 0.5 is the centre.
    const auto lines = WaveformVisualizer::snapGridLines (c.spacing);
    ASSERT_EQ (lines.size(), c.count);
    // Zero or negative spacing must yield no lines; the remaining checks would index an empty
    // vector.
    if (c.count == 0)
        return;

    EXPECT_NEAR (lines.back().t, c.lastT, 1.0e-9);
    for (const auto& [index, kind] : c.kinds)
        EXPECT_EQ (lines[index].kind, kind) << "line " << index;

    // Counts non-plain lines so that any border or centre line outside the listed indices makes
    // the test fail.
    size_t special = 0;
    for (const auto& line : lines)
        special += line.kind != Kind::plain ? 1 : 0;
    EXPECT_EQ (special, c.kinds.size()) << "every other line is plain";
}

// For 0.125, the nine lines run t = 0, 0.125, …, 1, so index 4 is the centre at 0.5 and indices 0
// and 8 are borders.
INSTANTIATE_TEST_SUITE_P (
    Widgets,
    SnapGrid,
    ::testing::Values (
        // Repeated addition leaves the eleventh line just below 1: still drawn, still a border.
        SnapCase { "tenth", 0.1, 11, 1.0, { { 0, Kind::border }, { 5, Kind::centre }, { 10, Kind::border } } },
        SnapCase { "eighth", 0.125, 9, 1.0, { { 0, Kind::border }, { 4, Kind::centre }, { 8, Kind::border } } },
        // 100 lines at most per direction: t stops at 0.495, before the centre and the far border.
        SnapCase { "ultrafine", 0.005, 100, 0.495, { { 0, Kind::border } } },
        SnapCase { "zero", 0.0, 0, 0.0, {} },
        SnapCase { "negative", -0.1, 0, 0.0, {} }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

// The grid is off and the curve is transparent, so tests that paint one feature at a time see only
// that feature over the backdrop.
WaveformVisualizer::Style plainStyle()
{
    WaveformVisualizer::Style s;
    s.showGrid = false;
    s.curveColour = juce::Colours::transparentBlack;
    return s;
}

TEST (WaveformVisualizer, FineGridLinesAreOnePixelAtTheirPositions)
{
    auto style = plainStyle();
    style.showSnapGrid = true;
    style.snapLineColour = juce::Colour (0xffff0000);
    style.snapLineOpacity = 1.0f;
    style.snapCentreLineColour = juce::Colour (0xff00ff00);
    style.snapBorderLineColour = juce::Colour (0xff0000ff);
    // With 10 pixels of padding on a 220-pixel view, the plot is 200 pixels square. Spacing 0.25
    // then puts lines every 50 pixels.
    style.paddingLeft = style.paddingRight = style.paddingTop = style.paddingBottom = 10.0f;

    WaveformVisualizer view;
    view.setStyle (style);
    view.setBounds (0, 0, 220, 220); // plot (10, 10, 200, 200)
    view.setGridSpacing (0.25);

    // The pixel probes sit at x = 40 or y = 40 and 160, off the crossing lines, so each probe sees
    // only the line being checked.
    const auto image = snapshotOver (view, backdrop);
    const auto at = [&] (int x, int y)
    { return image.getPixelAt (x, y); };

    // Vertical lines at x = 10, 60, 110, 160, 210; horizontal ones at y = 210, 160, 110, 60, 10.
    EXPECT_TRUE (isNear (at (10, 40), style.snapBorderLineColour)) << describe (at (10, 40));
    EXPECT_TRUE (isNear (at (60, 40), style.snapLineColour)) << describe (at (60, 40));
    EXPECT_TRUE (isNear (at (110, 40), style.snapCentreLineColour)) << describe (at (110, 40));
    EXPECT_TRUE (isNear (at (210, 40), style.snapBorderLineColour)) << describe (at (210, 40));
    EXPECT_TRUE (isNear (at (40, 160), style.snapLineColour)) << describe (at (40, 160));
    // Pixel 61, next to the line at 60, must be untouched, so the lines are one pixel wide and sit
    // on exact pixel columns.
    EXPECT_TRUE (isNear (at (61, 40), backdrop)) << "one pixel wide";
    EXPECT_TRUE (isNear (at (40, 111), backdrop)) << "one pixel high";

    // Spacing 0 yields no snap lines (see the "zero" case). With the coarse grid and the curve
    // off, every pixel must then remain backdrop.
    view.setGridSpacing (0.0);
    EXPECT_EQ (countPixels (snapshotOver (view, backdrop), backdrop), 220 * 220) << "no fine grid at spacing 0";
}

// ---- Coarse grid -------------------------------------------------------------------------------

struct CoarseCase
{
    const char* name;
    // Divisions per axis. The lines expected are divisions + 1 per direction, so the plot's
    // outline is included.
    int divisions;
    // Expected y of each horizontal line and x of each vertical line, on the fixed plot used by
    // the test.
    std::vector<float> ys, xs;
};

class CoarseGrid : public ::testing::TestWithParam<CoarseCase>
{
};

TEST_P (CoarseGrid, DividesThePlotIntoEqualCells)
{
    const auto& c = GetParam();
    const juce::Rectangle<float> plot (8.0f, 8.0f, 200.0f, 100.0f);
    // The expected lines are ordered with all horizontal lines first, then all vertical lines, top
    // to bottom and left to right.
    const auto lines = WaveformVisualizer::coarseGridLines (plot, c.divisions);
    ASSERT_EQ (lines.size(), c.ys.size() + c.xs.size());

    for (size_t i = 0; i < c.ys.size(); ++i)
        EXPECT_EQ (lines[i], juce::Line<float> (8.0f, c.ys[i], 208.0f, c.ys[i])) << "horizontal " << i;
    for (size_t i = 0; i < c.xs.size(); ++i)
        EXPECT_EQ (lines[c.ys.size() + i], juce::Line<float> (c.xs[i], 8.0f, c.xs[i], 108.0f)) << "vertical " << i;
}

// With four divisions on a 200 by 100 plot at (8, 8), cells are 50 wide and 25 high. That gives x
// = 8, 58, …, 208 and y = 8, 33, …, 108.
INSTANTIATE_TEST_SUITE_P (
    Widgets,
    CoarseGrid,
    ::testing::Values (CoarseCase { "four", 4, { 8.0f, 33.0f, 58.0f, 83.0f, 108.0f }, { 8.0f, 58.0f, 108.0f, 158.0f, 208.0f } },
                       CoarseCase { "one", 1, { 8.0f, 108.0f }, { 8.0f, 208.0f } },
                       CoarseCase { "zeroDrawsNoLines", 0, {}, {} },
                       CoarseCase { "negative", -3, {}, {} }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST (WaveformVisualizer, CoarseGridDividesThePlotAndZeroDivisionsLeaveTheOutline)
{
    auto style = plainStyle();
    style.showGrid = true;
    style.gridColour = juce::Colour (0xffffffff);
    style.gridDivisions = 4;

    WaveformVisualizer view;
    view.setStyle (style);
    // In a 101-pixel view, a quarter of the plot's width lands near pixel 25 and the middle near
    // pixel 50. The probes avoid the crossing lines in the other direction.
    view.setBounds (0, 0, 101, 101);

    const auto gridded = snapshotOver (view, backdrop);
    EXPECT_GT (gridded.getPixelAt (25, 60).getBrightness(), 0.3f) << "a vertical line at a quarter";
    EXPECT_GT (gridded.getPixelAt (60, 50).getBrightness(), 0.3f) << "a horizontal line at the middle";

    // Zero divisions draws no inner lines, yet the painted view still shows its outline. So the
    // outline is drawn apart from coarseGridLines, which returns nothing for zero.
    style.gridDivisions = 0;
    view.setStyle (style);
    const auto outlined = snapshotOver (view, backdrop);
    EXPECT_GT (outlined.getPixelAt (0, 50).getBrightness(), 0.3f) << "the outline stays";
    // The scan starts two pixels in from each edge so that a one-pixel outline with smoothing is
    // not mistaken for an inner line.
    for (int y = 2; y < 99; ++y)
        for (int x = 2; x < 99; ++x)
            ASSERT_TRUE (isNear (outlined.getPixelAt (x, y), backdrop)) << "nothing inside at " << x << ", " << y << ": " << describe (outlined.getPixelAt (x, y));
}

// ---- Curve -------------------------------------------------------------------------------------

TEST (WaveformVisualizer, A1024PointCurveSpansThePlotCornerToCorner)
{
    WaveformVisualizer view;
    view.setStyle (ui_core::makeVisualiserStyle());
    // The 300 by 200 view is painted in the editor's look; by the comment, that look leaves an
    // 8-pixel margin on every side.
    view.setBounds (0, 0, 300, 200); // plot (8, 8, 284, 184)
    view.setCurve (identityCurve());

    ASSERT_EQ (view.getCurveValues().size(), 1024u);
    EXPECT_FLOAT_EQ (view.getCurveValues().front(), 0.0f);
    // The stored values are y mapped from [-1, 1] to [0, 1] by (y + 1) / 2. The identity's point
    // 512 has y = x ≈ 0.00098, so its stored value is about 0.50049.
    EXPECT_FLOAT_EQ (view.getCurveValues()[512], static_cast<float> ((512.0 / 1023.0 * 2.0 - 1.0 + 1.0) / 2.0));
    EXPECT_FLOAT_EQ (view.getCurveValues().back(), 1.0f);

    const auto path = view.createCurvePath();
    // For the identity, the path's bounds must reach every corner of the plot, from (8, 8) to
    // (292, 192). That shows y = -1 maps to the bottom and y = 1 to the top.
    const auto bounds = path.getBounds();
    EXPECT_NEAR (bounds.getX(), 8.0f, 1.0e-3f);
    EXPECT_NEAR (bounds.getY(), 8.0f, 1.0e-3f);
    EXPECT_NEAR (bounds.getRight(), 292.0f, 1.0e-3f);
    EXPECT_NEAR (bounds.getBottom(), 192.0f, 1.0e-3f);

    // The stroke runs along the diagonal in the curve colour.
    const auto image = snapshotOver (view, backdrop);
    const auto curve = view.getStyle().curveColour;
    for (const float u : { 0.1f, 0.25f, 0.5f, 0.75f, 0.9f })
    {
        // At u = 0.5, x = 8 + 142 = 150 and y = lround(8 + 92) = 100. The plot's y axis points
        // down, so the curve value u is flipped with 1 - u.
        const auto x = static_cast<int> (8.0f + u * 284.0f);
        const auto y = static_cast<int> (std::lround (8.0f + (1.0f - u) * 184.0f));
        bool found = false;
        // A window of two pixels above and below allows for stroke thickness and smoothing at the
        // sampled column.
        for (int dy = -2; dy <= 2; ++dy)
            found = found || isNear (image.getPixelAt (x, y + dy), curve, 10);
        EXPECT_TRUE (found) << "no curve pixel near u = " << u;
    }
}

struct ClampCase
{
    const char* name;
    // The curve value at the middle point, before any clamping.
    double y;
    float drawnY; // on a plot from 0 to 100
};

class CurveClamping : public ::testing::TestWithParam<ClampCase>
{
};

TEST_P (CurveClamping, ValuesBeyondTheRangeLieOnThePlotsEdge)
{
    const auto& c = GetParam();
    WaveformVisualizer view;
    view.setStyle (plainStyle());
    view.setBounds (0, 0, 100, 100);
    // The two outer points lie on the centre line, so only the middle point tests clamping.
    view.setCurve ({ { -1.0, 0.0 }, { 0.0, c.y }, { 1.0, 0.0 } });

    const auto path = view.createCurvePath();
    juce::Path::Iterator it (path);
    std::vector<juce::Point<float>> points;
    // The iterator's x1 and y1 hold the first point of each path element, here one start point and
    // two line ends.
    while (it.next())
        points.push_back ({ it.x1, it.y1 });

    // Three points means the path neither drops a clamped or NaN point nor adds extra segments.
    ASSERT_EQ (points.size(), 3u);
    EXPECT_FLOAT_EQ (points[1].x, 50.0f);
    EXPECT_FLOAT_EQ (points[1].y, c.drawnY);
}

// On a 100-pixel plot, y = 0.5 maps to (1 - 0.75) * 100 = 25. Values beyond ±1 lie on the plot's
// edge: -1.4 on the bottom at 100 and 1.6 on the top at 0. NaN goes to the centre line, 50.
INSTANTIATE_TEST_SUITE_P (
    Widgets,
    CurveClamping,
    ::testing::Values (ClampCase { "inside", 0.5, 25.0f },
                       ClampCase { "belowTheBottom", -1.4, 100.0f },
                       ClampCase { "aboveTheTop", 1.6, 0.0f },
                       ClampCase { "notANumberOnTheCentreLine", std::nan (""), 50.0f }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST (WaveformVisualizer, ASinglePointCurveIsALevelLineAcrossThePlot)
{
    WaveformVisualizer view;
    view.setStyle (plainStyle());
    view.setBounds (0, 0, 100, 80);
    // One value must still give a finite path. Expanding x = 0 over the whole width avoids the
    // single-point division.
    view.setCurve ({ { 0.0, 0.5 } });

    const auto bounds = view.createCurvePath().getBounds();
    EXPECT_TRUE (std::isfinite (bounds.getX()) && std::isfinite (bounds.getY()) && std::isfinite (bounds.getWidth()));
    // In an 80-pixel-high view, y = 0.5 maps to (1 - 0.75) * 80 = 20. The path spans the width
    // from 0 to 100 with zero height.
    EXPECT_EQ (bounds, juce::Rectangle<float> (0.0f, 20.0f, 100.0f, 0.0f));

    // An empty curve must give an empty path rather than a degenerate point.
    view.setCurve ({});
    EXPECT_TRUE (view.createCurvePath().isEmpty()) << "no values, no curve";
}

// ---- Level highlight ---------------------------------------------------------------------------

struct Stop
{
    // Gradient stop position in [0, 1] across the view's width.
    double position;
    juce::Colour colour;
};

struct LevelCase
{
    const char* name;
    double level;
    // Expected stops in order. Two stops may share a position, which gives a hard colour edge.
    std::vector<Stop> stops;
};

class LevelGradient : public ::testing::TestWithParam<LevelCase>
{
};

const juce::Colour curveRed { 0xffff0000 }, levelGreen { 0xff00ff00 }, peakBlue { 0xff0000ff };

TEST_P (LevelGradient, HighlightsTheInputsWithinTheLevel)
{
    const auto& c = GetParam();
    auto style = plainStyle();
    style.curveColour = curveRed;
    style.levelColour = levelGreen;
    style.levelPeakColour = peakBlue;

    WaveformVisualizer view;
    view.setStyle (style);
    view.setBounds (0, 0, 300, 200);
    // The highlight shows only when the meter is enabled and the level is non-zero (see the next
    // test). Both are set before the gradient is built.
    view.setInputLevelEnabled (true);
    view.setInputLevel (c.level);
    ASSERT_TRUE (view.isLevelHighlightShown());

    const auto gradient = view.createLevelGradient();
    // The gradient runs horizontally across the view's full width at its vertical middle, here y =
    // 100 of 200.
    EXPECT_EQ (gradient.point1, juce::Point<float> (0.0f, 100.0f));
    EXPECT_EQ (gradient.point2, juce::Point<float> (300.0f, 100.0f));
    ASSERT_EQ (gradient.getNumColours(), static_cast<int> (c.stops.size()));
    for (int i = 0; i < gradient.getNumColours(); ++i)
    {
        EXPECT_NEAR (gradient.getColourPosition (i), c.stops[static_cast<size_t> (i)].position, 1.0e-6) << "stop " << i;
        EXPECT_EQ (gradient.getColour (i), c.stops[static_cast<size_t> (i)].colour) << "stop " << i;
    }
}

// c = min(level, 1), g = min(1.1c, 1): stops at (1 -+ g) / 2, (1 -+ c) / 2 and (1 -+ 0.9c) / 2.
INSTANTIATE_TEST_SUITE_P (
    Widgets,
    LevelGradient,
    ::testing::Values (LevelCase { "half", 0.5, { { 0.0, curveRed }, { 0.225, curveRed }, { 0.25, levelGreen }, { 0.275, peakBlue }, { 0.725, peakBlue }, { 0.75, levelGreen }, { 0.775, curveRed }, { 1.0, curveRed } } },
                       LevelCase { "tooQuietForInnerStops", 0.005, { { 0.0, curveRed }, { 1.0, curveRed } } },
                       LevelCase { "fullScale", 1.0, { { 0.0, levelGreen }, { 0.05, peakBlue }, { 0.95, peakBlue }, { 1.0, curveRed }, { 1.0, levelGreen }, { 1.0, curveRed } } },
                       LevelCase { "hotInputCountsAsFullScale", 1.5, { { 0.0, levelGreen }, { 0.05, peakBlue }, { 0.95, peakBlue }, { 1.0, curveRed }, { 1.0, levelGreen }, { 1.0, curveRed } } }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST (WaveformVisualizer, LevelHighlightNeedsTheMeterAndSomeInput)
{
    WaveformVisualizer view;
    view.setInputLevel (0.5);
    // setInputLevel alone does not turn the highlight on; setInputLevelEnabled must be called too.
    EXPECT_FALSE (view.isLevelHighlightShown()) << "the editor enables the meter";
    view.setInputLevelEnabled (true);
    EXPECT_TRUE (view.isLevelHighlightShown());
    // Zero level turns the highlight off even while the meter is on.
    view.setInputLevel (0.0);
    EXPECT_FALSE (view.isLevelHighlightShown());
}

TEST (WaveformVisualizer, TheCurveTakesTheHighlightColoursWithinTheLevel)
{
    auto style = plainStyle();
    style.curveColour = curveRed;
    style.levelColour = levelGreen;
    style.levelPeakColour = peakBlue;
    style.curveThickness = 4.0f;

    WaveformVisualizer view;
    view.setStyle (style);
    view.setBounds (0, 0, 200, 200);
    view.setCurve ({ { -1.0, 0.0 }, { 1.0, 0.0 } }); // a flat line through the middle
    view.setInputLevelEnabled (true);
    // At level 0.5 on a 200-pixel plot, the peak colour covers x ≈ 55 to 145 and plain curve
    // colour begins outside about 45 and 155. The probes at 100, 20 and 180 fall clearly in each
    // zone.
    view.setInputLevel (0.5);

    const auto image = snapshotOver (view, backdrop);
    EXPECT_TRUE (isNear (image.getPixelAt (100, 100), peakBlue, 8)) << describe (image.getPixelAt (100, 100));
    EXPECT_TRUE (isNear (image.getPixelAt (20, 100), curveRed, 8)) << describe (image.getPixelAt (20, 100));
    EXPECT_TRUE (isNear (image.getPixelAt (180, 100), curveRed, 8)) << describe (image.getPixelAt (180, 100));
}

// ---- Mouse -------------------------------------------------------------------------------------

TEST (WaveformVisualizer, ForwardsAllSixMouseEventsByNameInItsOwnCoordinates)
{
    WaveformVisualizer view;
    view.setBounds (0, 0, 200, 100);
    view.setVisible (true);
    std::vector<std::pair<juce::String, juce::Point<float>>> received;
    // The callback gets the event together with its handler's name. The expected positions equal
    // the positions sent, so no coordinate conversion is applied.
    view.setOnMouseEvent ([&] (const juce::MouseEvent& e, const juce::String& name)
                          { received.push_back ({ name, e.position }); });

    mouse::move (view, { 10.0f, 20.0f });
    mouse::press (view, { 11.0f, 21.0f });
    mouse::drag (view, { 12.0f, 22.0f });
    mouse::release (view, { 13.0f, 23.0f });
    // The double click is built by hand with a click count of 2 and the view as both event and
    // origin component, so the handler sees it in view coordinates.
    view.mouseDoubleClick (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 14.0f, 24.0f }, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &view, &view, juce::Time::getCurrentTime(), { 14.0f, 24.0f }, juce::Time::getCurrentTime(), 2, false));
    mouse::exit (view, { 15.0f, 25.0f });

    const std::vector<std::pair<juce::String, juce::Point<float>>> expected {
        { "mouseMove", { 10.0f, 20.0f } },
        { "mouseDown", { 11.0f, 21.0f } },
        { "mouseDrag", { 12.0f, 22.0f } },
        { "mouseUp", { 13.0f, 23.0f } },
        { "mouseDoubleClick", { 14.0f, 24.0f } },
        { "mouseExit", { 15.0f, 25.0f } },
    };
    EXPECT_EQ (received, expected);
}

TEST (WaveformVisualizer, WithoutAReceiverMouseEventsAreIgnored)
{
    WaveformVisualizer view;
    view.setBounds (0, 0, 200, 100);
    // With no callback set, these calls must return without effect or crash; reaching SUCCEED is
    // the whole check.
    mouse::move (view, { 10.0f, 20.0f });
    mouse::click (view, { 10.0f, 20.0f });
    mouse::exit (view);
    SUCCEED();
}

// ---- Cursor, brush circle, marquee -------------------------------------------------------------

TEST (WaveformVisualizer, BrushCircleShowsOnlyWithTheCursor)
{
    WaveformVisualizer view;
    view.setStyle (plainStyle());
    view.setBounds (0, 0, 200, 200);
    view.setBrushCursorVisible (true);
    view.setBrushCursorRadius (25);
    // The ring is expected as a translucent white stroke over the backdrop. Matching uses a
    // tolerance of 40, so smoothed edge pixels also count.
    const auto ring = composite (backdrop, juce::Colour (0x99ffffff));
    const auto ringPixels = [&]
    { return countPixels (snapshotOver (view, backdrop), ring, 40); };

    EXPECT_EQ (ringPixels(), 0) << "hidden cursor, no circle";
    // The cursor position is given in plot units. The ring appears only once a cursor is shown,
    // even though the brush cursor was already made visible.
    view.showCursorAt (0.5, 0.5);
    EXPECT_GT (ringPixels(), 50);
    view.hideCursor();
    EXPECT_EQ (ringPixels(), 0);
}

TEST (WaveformVisualizer, CrosshairMeetsAtTheCursor)
{
    auto style = plainStyle();
    style.showCrosshair = true;
    style.crosshairColour = juce::Colour (0xffffff00);
    style.paddingLeft = style.paddingTop = 20.0f;

    WaveformVisualizer view;
    view.setStyle (style);
    // With right and bottom padding left at their defaults, the 120-pixel view gives a plot from
    // 20 to 120 in each direction, as the comment states.
    view.setBounds (0, 0, 120, 120); // plot (20, 20, 100, 100)
    // x = 20 + 0.25 * 100 = 45. The y value 0.75 counts up from the bottom, so y = 20 + (1 - 0.75)
    // * 100 = 45.
    view.showCursorAt (0.25, 0.75);

    const auto image = snapshotOver (view, backdrop);
    // One-pixel lines centred on x = 45 and y = 45 cover half of the pixels on either side.
    EXPECT_EQ (boundsOfColour (image, style.crosshairColour, 140), juce::Rectangle<int> (20, 20, 100, 100));
    // Each of pixels 44 and 45 is half covered, so fully opaque yellow blends with the backdrop to
    // half intensity in red and green, about 0x80 each.
    for (const auto& p : { juce::Point<int> (44, 100), juce::Point<int> (45, 100), juce::Point<int> (100, 44), juce::Point<int> (100, 45) })
        EXPECT_TRUE (isNear (image.getPixelAt (p.x, p.y), juce::Colour (0xff808000), 4)) << describe (image.getPixelAt (p.x, p.y));
}

TEST (WaveformVisualizer, MarqueeStaysUntilHidden)
{
    WaveformVisualizer view;
    view.setStyle (plainStyle());
    view.setBounds (0, 0, 200, 200);
    const auto outline = composite (backdrop, juce::Colour (0x80ffffff));

    // The marquee rectangle is in view pixels. A 1 by 1 rectangle must still produce some outline
    // pixels.
    view.setMarquee ({ 50.0f, 60.0f, 1.0f, 1.0f });
    EXPECT_GT (countPixels (snapshotOver (view, backdrop), outline, 30), 0) << "even a tiny marquee is drawn";
    view.setMarquee ({ 50.0f, 60.0f, 80.0f, 40.0f });
    const auto image = snapshotOver (view, backdrop);
    // Pixel (90, 80) lies inside the 80 by 40 marquee at (50, 60), away from its outline, so it
    // shows only the faint fill.
    EXPECT_TRUE (isNear (image.getPixelAt (90, 80), composite (backdrop, juce::Colour (0x1affffff)))) << describe (image.getPixelAt (90, 80));
    view.hideMarquee();
    EXPECT_EQ (countPixels (snapshotOver (view, backdrop), backdrop), 200 * 200);
}

// ---- Repaints ----------------------------------------------------------------------------------

TEST (WaveformVisualizer, AnIdleViewDoesNotRepaint)
{
    WaveformVisualizer view;
    view.setStyle (ui_core::makeVisualiserStyle());
    view.setBounds (0, 0, 300, 200);
    view.setVisible (true);
    view.setInputLevelEnabled (true);
    view.setAnchorMode (WaveformVisualizer::anchorsShown);
    const std::vector<DisplayAnchor> anchors { { 0, 0.0, 0.0 }, { 1, 0.5, 0.6 }, { 2, 1.0, 1.0 } };
    const auto curve = identityCurve();
    view.setCurve (curve);
    view.setInputLevel (0.3);
    view.setDisplayAnchors (anchors);
    view.setSelectedAnchors ({ 1 });
    view.showCursorAt (0.2, 0.4);

    // One of the three anchors is selected. Counting repaints of its handle as well catches
    // setters that re-style anchor handles needlessly.
    RepaintCounter handleRepaints (view.getAnchorCollection()->getHandle (1));
    RepaintCounter repaints (view);
    // Each tick repeats the exact values already set, as a display tick would. None of these calls
    // may repaint anything.
    for (int tick = 0; tick < 10; ++tick)
    {
        view.setCurve (curve);
        view.setInputLevel (0.3);
        view.setDisplayAnchors (anchors);
        view.showCursorAt (0.2, 0.4);
        view.setGridSpacing (0.1);
        view.setStyle (ui_core::makeVisualiserStyle());
    }
    EXPECT_EQ (repaints.count(), 0);
    EXPECT_EQ (handleRepaints.count(), 0);

    auto changed = curve;
    // Changing a single curve value must give exactly one repaint.
    changed[700].y = 0.0;
    view.setCurve (changed);
    EXPECT_EQ (repaints.count(), 1);
    // A level change moves both edges of the highlight, which are mirrored about the centre, so it
    // adds two repaints.
    view.setInputLevel (0.31);
    EXPECT_EQ (repaints.count(), 3) << "the two edges of the highlight";
    // Turning the meter off removes the highlight and adds one repaint. The later level change
    // while off adds none, so the count stays at 4.
    view.setInputLevelEnabled (false);
    view.setInputLevel (0.5);
    EXPECT_EQ (repaints.count(), 4) << "a level change while the meter is off repaints nothing";
}

TEST (WaveformVisualizer, IsOpaqueExactlyWhileItsBackgroundCoversEveryPixel)
{
    struct Case
    {
        const char* name;
        float cornerRadius;
        juce::uint8 backgroundAlpha;
        bool opaque;
    };

    // A view with square corners and full background alpha leaves no see-through pixels and must
    // report itself opaque. Rounded corners or a translucent background must report non-opaque and
    // must let the background through somewhere.
    for (const auto& c : { Case { "editorLook", 0.0f, 0xff, true },
                           Case { "roundedCorners", 6.0f, 0xff, false },
                           Case { "seeThroughBackground", 0.0f, 0x80, false } })
    {
        auto style = ui_core::makeVisualiserStyle();
        style.backgroundCornerRadius = c.cornerRadius;
        style.backgroundColour = style.backgroundColour.withAlpha (c.backgroundAlpha);
        WaveformVisualizer view;
        view.setStyle (style);
        view.setBounds (0, 0, 120, 80);
        view.setCurve (identityCurve());

        EXPECT_EQ (view.isOpaque(), c.opaque) << c.name;
        const auto seeThrough = countSeeThroughPixels (snapshot (view));
        EXPECT_EQ (seeThrough == 0, c.opaque) << c.name << ": " << seeThrough << " pixels let the background through";
    }
}

/** A display curve: tanh of drive x, or the identity for drive 0. */
std::vector<juce::Point<double>> tanhCurve (double drive)
{
    std::vector<double> values (1024);
    for (size_t i = 0; i < values.size(); ++i)
    {
        const auto x = static_cast<double> (i) / 1023.0 * 2.0 - 1.0;
        // Drive 0 takes the identity branch, since tanh(0 * x) would flatten the curve to zero.
        values[i] = drive > 0.0 ? std::tanh (drive * x) : x;
    }
    return curvePoints (values.data(), static_cast<int> (values.size()));
}

// 518 - 502 = 16, so the plot has 8 pixels of margin on each side, as in the editor look used
// above.
constexpr int viewWidth = 518, viewHeight = 400; // the editor's curve view: a plot 502 pixels wide

/** The curve view at the editor's size in the editor's look, changed by the caller, with a curve (see tanhCurve). */
void setUpEditorView (WaveformVisualizer& view, const WaveformVisualizer::Style& style, double drive)
{
    view.setStyle (style);
    view.setBounds (0, 0, viewWidth, viewHeight);
    view.setVisible (true);
    view.setCurve (tanhCurve (drive));
}

/**
    Makes the change and checks the repaint it asks for: it covers every pixel that changed, and
    painting only that area over the old picture gives the new one; it covers at most maxShare of
    the view; with maxShare 0 nothing changes and nothing is repainted. The view must be opaque.
*/
void expectRepaintOfChange (WaveformVisualizer& view, const std::function<void()>& change, double maxShare, const std::string& what)
{
    // Before and after are painted fully, while the counter records only the areas the change
    // asked to repaint.
    const auto before = snapshotOver (view, backdrop);
    RepaintCounter repaints (view);
    change();
    const auto after = snapshotOver (view, backdrop);

    // Every changed pixel must lie inside some recorded repaint area, or the window would keep
    // stale pixels.
    EXPECT_EQ (countChangedPixels (before, after, repaints.areas()), 0) << what << ": pixels changed outside the repainted area";
    // Smoothing at the edge of a clip may differ by a step or two from a paint of the whole.
    EXPECT_EQ (countChangedPixels (repaintedWithin (before, view, repaints.areas()), after, {}, 2), 0) << what << ": the window would not show the change";
    // The share is the total recorded repaint area divided by the view's 518 by 400 pixels.
    const auto share = static_cast<double> (repaints.areaInPixels()) / (viewWidth * viewHeight);
    EXPECT_LE (share, maxShare) << what;
    // A positive limit also requires a visible change, so a case cannot pass by changing nothing.
    // A zero limit instead requires no repaint at all.
    if (maxShare > 0.0)
        EXPECT_GT (countChangedPixels (before, after), 0) << what << ": the change shows";
    else
        EXPECT_EQ (repaints.count(), 0) << what;
}

struct LevelChangeCase
{
    const char* name;
    double drive; // of the curve, 0 for the identity
    // Turns on the style's glow, which widens the painted stroke and so the areas a level change
    // must repaint.
    bool glow;
    double from, to;
    double maxShare; // the most of the view a repaint may cover; 0: nothing changes, nothing is repainted
};

std::ostream& operator<< (std::ostream& os, const LevelChangeCase& c) { return os << c.name; }

class LevelRepaint : public ::testing::TestWithParam<LevelChangeCase>
{
};

TEST_P (LevelRepaint, CoversEveryPixelThatChangesAndLittleMore)
{
    const auto& c = GetParam();
    auto style = ui_core::makeVisualiserStyle();
    style.glowEnabled = c.glow;
    WaveformVisualizer view;
    setUpEditorView (view, style, c.drive);
    view.setInputLevelEnabled (true);
    // The starting level is set before the counter is created, so only the change to c.to is
    // measured.
    view.setInputLevel (c.from);

    const auto change = [&]
    { view.setInputLevel (c.to); };
    expectRepaintOfChange (view, change, c.maxShare, c.name);
}

// The highlight's edges move in whole pixels: 1 / 251 of the level on a plot 502 pixels wide.
INSTANTIATE_TEST_SUITE_P (
    Widgets,
    LevelRepaint,
    ::testing::Values (LevelChangeCase { "risingLevel", 0.0, false, 0.30, 0.34, 0.05 },
                       LevelChangeCase { "fallingLevel", 0.0, false, 0.60, 0.552, 0.05 },
                       LevelChangeCase { "steepCurveIsFlatWhereTheEdgesMove", 8.0, false, 0.50, 0.55, 0.03 },
                       LevelChangeCase { "widerStrokeWithGlow", 0.0, true, 0.30, 0.34, 0.07 },
                       LevelChangeCase { "highlightAppears", 0.0, false, 0.0, 0.5, 0.4 },
                       LevelChangeCase { "intoFullScale", 0.0, false, 0.8, 1.3, 0.25 },
                       LevelChangeCase { "lessThanAPixelOfEdge", 0.0, false, 0.3984, 0.3994, 0.0 },
                       LevelChangeCase { "quietLevelsAddNoColour", 0.0, false, 0.004, 0.009, 0.0 },
                       LevelChangeCase { "silenceToQuiet", 0.0, false, 0.0, 0.005, 0.0 },
                       LevelChangeCase { "fullScaleToHotter", 0.0, false, 1.1, 1.5, 0.0 }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

struct CursorChangeCase
{
    const char* name;
    // Whether the style draws a crosshair and whether the brush circle is visible.
    bool crosshair, brushCircle;
    double maxShare; // as above
};

std::ostream& operator<< (std::ostream& os, const CursorChangeCase& c) { return os << c.name; }

class CursorRepaint : public ::testing::TestWithParam<CursorChangeCase>
{
};

TEST_P (CursorRepaint, CoversWhereTheCursorWasAndIsAndNothingForACursorThatDrawsNothing)
{
    const auto& c = GetParam();
    auto style = ui_core::makeVisualiserStyle();
    style.showCrosshair = c.crosshair;
    WaveformVisualizer view;
    setUpEditorView (view, style, 0.0);
    view.setBrushCursorRadius (25);
    view.setBrushCursorVisible (c.brushCircle);
    // The cursor is placed before the steps, so the first step measures a move from a shown
    // cursor.
    view.showCursorAt (0.3, 0.4);

    const auto move = [&]
    { view.showCursorAt (0.6, 0.55); };
    const auto smallMove = [&]
    { view.showCursorAt (0.61, 0.55); };
    const auto largerBrush = [&]
    { view.setBrushCursorRadius (35); };
    const auto hide = [&]
    { view.hideCursor(); };

    struct Step
    {
        const char* what;
        std::function<void()> change;
        // When no brush circle is drawn, the radius change alters no pixels, so its step expects
        // no repaint at all.
        bool brushOnly; // shows only with the brush circle
    };
    const Step steps[] {
        { "a move", move, false },
        { "a small move", smallMove, false },
        { "a larger brush", largerBrush, true },
        { "hidden", hide, false },
    };
    // Steps run in order on the same view, so each one starts from the state the previous step
    // left. The last step hides the cursor and must repaint where it was.
    for (const auto& step : steps)
        expectRepaintOfChange (view, step.change, step.brushOnly && ! c.brushCircle ? 0.0 : c.maxShare, std::string (c.name) + ", " + step.what);
}

// A cursor with neither crosshair nor brush circle draws nothing, so every step must repaint
// nothing. The combined case allows roughly the sum of the two single-feature shares.
INSTANTIATE_TEST_SUITE_P (
    Widgets,
    CursorRepaint,
    ::testing::Values (CursorChangeCase { "drawsNothing", false, false, 0.0 },
                       CursorChangeCase { "brushCircle", false, true, 0.08 },
                       CursorChangeCase { "crosshair", true, false, 0.08 },
                       CursorChangeCase { "crosshairAndBrushCircle", true, true, 0.14 }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

} // namespace
