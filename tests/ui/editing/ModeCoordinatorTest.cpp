/*
 * Tests a coordinator that switches one curve view between harmonic, draw, spline and equation
 * editing modes, and routes the view's mouse events to whichever mode is current. The fixture
 * gives the view a fixed padding and a known plot size, then builds the coordinator and registers
 * it with the controller. It also routes the view's mouse callback into the coordinator and
 * records every mode-change notice. Tests then drive switches, pointer gestures and spline state
 * updates, and check visibility, model contents, the notice log and the undo history. Teardown
 * unwires the view and controller before destroying the coordinator, then pumps the message loop.
 */
#include "ui/editing/ModeCoordinator.h"

#include "editing/BrushType.h"
#include "engine/SplineFitter.h"

#include "harness/EditorFixture.h"
#include "harness/MouseEvents.h"
#include "support/MessageLoop.h"
#include "ui/theme/StyleBuilders.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include <memory>
#include <ostream>

namespace
{
using transfer_function_editor::BrushType;
using transfer_function_editor::EditingMode;
using transfer_function_editor::ModeCoordinator;
using transfer_function_editor::SplineStateUpdate;
using ui_core::WaveformVisualizer;
using namespace ui_test;
using RenderMode = dsp_core::LayeredTransferFunction::RenderMode;

// Padding in pixels on each side of the plot; setPlotSize and plotPixel both add it, so
// plot-relative numbers turn into view pixels.
constexpr float plotInset = 10.0f;

/** The editor's curve view with a plot inset of 10 pixels on every side, so the plot is where a test puts it. */
WaveformVisualizer::Style viewStyle()
{
    auto style = ui_core::makeVisualiserStyle();
    // Equal padding makes the plot the view shrunk by 10 on each side. For example, a 420 x 220
    // view gives a 400 x 200 plot whose top-left is at (10, 10).
    style.paddingLeft = style.paddingRight = style.paddingTop = style.paddingBottom = plotInset;
    return style;
}

/**
    The coordinator over a curve view whose plot is 400 x 200 pixels, registered with the
    controller as the panel registers it. Odd symmetry starts off, so painted values stay where
    they are painted; the history starts empty.
*/
class CoordinatorTest : public EditorFixture
{
protected:
    CoordinatorTest()
    {
        // The padding is applied before setPlotSize sizes the view, so the plot area follows from
        // both.
        view.setStyle (viewStyle());
        setPlotSize (400, 200);
        // The coordinator gets the controller and a pointer to the view. The controller is then
        // told about the coordinator, and the destructor undoes both in reverse.
        coordinator = std::make_unique<ModeCoordinator> (controller, &view);
        controller.setModeCoordinator (coordinator.get());
        // Every notice is appended, so tests can compare the exact sequence of modes. A switch to
        // the current mode must leave the log empty.
        coordinator->onModeChanged = [this] (EditingMode m)
        { changes.push_back (m); };
        // The test mouse helpers act on the view, and this callback is the only path that carries
        // their events to the coordinator's modes.
        view.setOnMouseEvent ([this] (const juce::MouseEvent& e, const juce::String& name)
                              { coordinator->handleVisualizerMouseEvent (e, name); });
        // Odd symmetry is turned off so painted values are not mirrored. The call is an undoable
        // one, so the history is cleared right after.
        controller.setOddSymmetryEnabledWithUndo (false, {});
        // Each test starts with an empty history, so checks like history().isEmpty() see only the
        // test's own steps.
        undoManager.clearUndoHistory();
    }

    ~CoordinatorTest() override
    {
        // The view's callback captures this and dereferences coordinator, so it is cleared before
        // the coordinator goes away.
        view.setOnMouseEvent (nullptr);
        // The controller drops its pointer before reset, so it never points at a destroyed
        // coordinator.
        controller.setModeCoordinator (nullptr);
        coordinator.reset();
        test_support::runMessageLoop (10); // a restore's posted flag clear reaches a live controller
    }

    void setPlotSize (int width, int height)
    {
        // The view is the plot plus twice the inset in each direction, placed at the origin. For
        // example, 400 x 200 gives a 420 x 220 view.
        view.setBounds (0, 0, width + 2 * static_cast<int> (plotInset), height + 2 * static_cast<int> (plotInset));
    }

    /** A pixel given from the plot's top-left corner. */
    static juce::Point<float> plotPixel (float dx, float dy) { return { plotInset + dx, plotInset + dy }; }

    /** The pixel of a curve point on the view. */
    juce::Point<float> pixelOf (double x, double y) const
    {
        // Maps a curve point in [-1, 1] to a pixel. x becomes the fraction (x + 1) / 2 across the
        // plot. y is flipped because screen y grows downward. On the 400 x 200 plot at (10, 10),
        // (-0.5, 0.8) gives u = 0.25 and a fraction of 0.1 down, which is pixel (110, 30).
        const auto plot = view.getPlotArea();
        return { plot.getX() + static_cast<float> ((x + 1.0) / 2.0) * plot.getWidth(),
                 plot.getY() + static_cast<float> (1.0 - (y + 1.0) / 2.0) * plot.getHeight() };
    }

    // Undo descriptions, which tests compare against the expected transaction names.
    juce::StringArray history() const { return undoManager.getUndoDescriptions(); }

    /** Anchors in the model, for a spline mode entered afterwards. */
    void putAnchors (std::vector<dsp_core::SplineAnchor> anchors)
    {
        // Tangents are computed before the anchors are stored. The version bump then marks the
        // model as changed for code that compares versions.
        dsp_core::SplineFitter::computeTangents (anchors, {});
        model().getSplineLayer().setAnchors (anchors);
        model().bumpVersion();
    }

    /** Enters the spline mode without a transaction and lets the view show its anchors, as a display tick does. */
    void enterSpline()
    {
        auto& spline = coordinator->getSplineMode();
        // The spline mode is sized to the view and given the view's plot area, so its
        // pixel-to-curve mapping matches the one pixelOf uses.
        spline.setBounds (view.getBounds());
        spline.setVisualizerBounds (view.getBounds().toFloat(), view.getPlotArea());
        coordinator->setEditingMode (EditingMode::Spline);
        coordinator->refreshDisplayAnchors();
        // Clearing keeps later history checks limited to the steps the test makes after entering.
        undoManager.clearUndoHistory();
    }

    ui_core::SplineAnchor* handleOfAnchor (int index) const
    {
        // The result is null when the view has no anchor collection, as outside the spline mode,
        // or when no handle carries the spline mode's id for that index.
        auto* layer = view.getAnchorCollection();
        return layer != nullptr ? layer->findHandle (coordinator->getSplineMode().getAnchorId (index)) : nullptr;
    }

    /** The handle that must be there; a missing one fails the test. */
    const ui_core::SplineAnchor& handle (int index) const
    {
        if (const auto* found = handleOfAnchor (index))
            return *found;
        // Throwing gives the test a failure with a message instead of a null dereference.
        throw std::runtime_error ("no handle for anchor " + std::to_string (index));
    }

    // The fixture owns the view; the coordinator holds only a pointer to it, so the view must
    // outlive the coordinator.
    WaveformVisualizer view;
    // Held through a pointer so a test can destroy the coordinator early, as the last test does.
    std::unique_ptr<ModeCoordinator> coordinator;
    // Modes in the order onModeChanged reported them.
    std::vector<EditingMode> changes;
};

// Curve endpoints at the corners plus a middle anchor at (0, 0.5), which sits at plot fractions
// (0.5, 0.75).
const std::vector<dsp_core::SplineAnchor> threeAnchors { { -1.0, -1.0 }, { 0.0, 0.5 }, { 1.0, 1.0 } };

// ---- Switching --------------------------------------------------------------------------------

TEST_F (CoordinatorTest, StartsInTheHarmonicModeShownWithoutHandles)
{
    EXPECT_EQ (coordinator->getEditingMode(), EditingMode::Harmonic);
    EXPECT_TRUE (coordinator->getHarmonicMode().isVisible());
    EXPECT_FALSE (coordinator->getDrawMode().isVisible());
    EXPECT_FALSE (coordinator->getSplineMode().isVisible());
    EXPECT_FALSE (coordinator->getEquationMode().isVisible());
    // Handles are hidden and no display anchors exist until the spline mode is current.
    EXPECT_EQ (view.getAnchorMode(), WaveformVisualizer::anchorsHidden);
    EXPECT_TRUE (coordinator->getAnchorsForDisplay().empty());
}

TEST_F (CoordinatorTest, SwitchingToTheCurrentModeDoesNothingAndTellsNobody)
{
    // A plain switch and a user switch to the current mode are both checked here; neither may
    // notify or record.
    coordinator->setEditingMode (EditingMode::Harmonic);
    coordinator->setEditingModeForUser (EditingMode::Harmonic, "Switch to Harmonic Mode");

    EXPECT_TRUE (changes.empty());
    EXPECT_TRUE (history().isEmpty());
}

TEST_F (CoordinatorTest, ASwitchWithoutUndoShowsTheNewModeAndTellsOnce)
{
    coordinator->setEditingMode (EditingMode::Draw);

    EXPECT_EQ (coordinator->getEditingMode(), EditingMode::Draw);
    EXPECT_EQ (changes, std::vector<EditingMode> { EditingMode::Draw });
    EXPECT_TRUE (coordinator->getDrawMode().isVisible());
    EXPECT_FALSE (coordinator->getHarmonicMode().isVisible());
    // Entering the draw mode sets the model's render mode to Base.
    EXPECT_EQ (model().getRenderMode(), RenderMode::Base) << "the draw mode was activated";
    // A switch through setEditingMode never creates an undo step; only setEditingModeForUser does.
    EXPECT_TRUE (history().isEmpty());

    coordinator->setEditingMode (EditingMode::Spline);
    // Handles are shown only while the spline mode is current and are hidden again on leaving it.
    EXPECT_EQ (view.getAnchorMode(), WaveformVisualizer::anchorsShown);
    coordinator->setEditingMode (EditingMode::Equation);
    EXPECT_EQ (view.getAnchorMode(), WaveformVisualizer::anchorsHidden);
    // Three distinct switches, so three notices.
    EXPECT_EQ (changes.size(), 3u);
}

// One user switch: a start mode, a target mode and the undo description expected for it. The name
// labels the generated test.
struct UserSwitchCase
{
    const char* name;
    EditingMode from, to;
    const char* description;
};

// gtest prints parameters with this operator, so failure messages show the case name.
std::ostream& operator<< (std::ostream& os, const UserSwitchCase& c) { return os << c.name; }

class CoordinatorUserSwitch : public CoordinatorTest, public ::testing::WithParamInterface<UserSwitchCase>
{
};

TEST_P (CoordinatorUserSwitch, IsOneNamedTransactionThatUndoAndRedoFollow)
{
    const auto& c = GetParam();
    // The start mode is entered without undo, then the history and notices are cleared, so only
    // the user switch is observed.
    coordinator->setEditingMode (c.from);
    undoManager.clearUndoHistory();
    changes.clear();

    // Fresh curve, neutral harmonics: nothing to fold, yet the switch itself is recorded.
    coordinator->setEditingModeForUser (c.to, c.description);
    EXPECT_EQ (coordinator->getEditingMode(), c.to);
    // The switch is exactly one step, and it takes its name from the description passed in.
    EXPECT_EQ (history(), juce::StringArray (c.description));
    EXPECT_EQ (changes, std::vector<EditingMode> { c.to });

    undo();
    EXPECT_EQ (coordinator->getEditingMode(), c.from);
    // Undo restores visibility as well as the mode value.
    EXPECT_TRUE (coordinator->getMode (c.from)->isVisible());
    EXPECT_FALSE (coordinator->getMode (c.to)->isVisible());

    redo();
    EXPECT_EQ (coordinator->getEditingMode(), c.to);
}

// Each case becomes a test named after its name field.
INSTANTIATE_TEST_SUITE_P (
    Editing,
    CoordinatorUserSwitch,
    ::testing::Values (UserSwitchCase { "harmonicToPaint", EditingMode::Harmonic, EditingMode::Draw, "Switch to Paint Mode" },
                       UserSwitchCase { "paintToHarmonic", EditingMode::Draw, EditingMode::Harmonic, "Switch to Harmonic Mode" },
                       UserSwitchCase { "harmonicToEquation", EditingMode::Harmonic, EditingMode::Equation, "Switch to Equation Mode" },
                       UserSwitchCase { "paintToSpline", EditingMode::Draw, EditingMode::Spline, "Enter Spline Mode" },
                       UserSwitchCase { "splineToEquation", EditingMode::Spline, EditingMode::Equation, "Switch to Equation Mode" }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST_F (CoordinatorTest, LeavingTheHarmonicModeFoldsTheAmountsIntoTheBaseTable)
{
    // Harmonic 3 and coefficient 0 are set away from their neutral values, and normalization is
    // updated, so the composite differs from the base table before the switch.
    model().setCoefficient (3, 0.5);
    model().setCoefficient (0, 0.8);
    model().updateNormalization();
    // Probe indices run from the first to the last table entry.
    const int probes[] { 0, 3000, 8191, 12000, 16383 };
    std::vector<double> composite;
    for (const int i : probes)
        composite.push_back (model().getCompositeValue (i));

    coordinator->setEditingModeForUser (EditingMode::Draw, "Switch to Paint Mode");

    // After folding, the harmonics are neutral: coefficient 0 is 1 and every other coefficient is
    // 0. The base table now holds the old composite within 1e-12.
    EXPECT_EQ (model().getCoefficient (0), 1.0);
    for (int k = 1; k < dsp_core::LayeredTransferFunction::numCoefficients; ++k)
        EXPECT_EQ (model().getCoefficient (k), 0.0) << "harmonic " << k;
    for (size_t p = 0; p < std::size (probes); ++p)
        EXPECT_NEAR (model().getBaseLayerValue (probes[p]), composite[p], 1e-12) << "index " << probes[p];
    EXPECT_EQ (history(), juce::StringArray ("Switch to Paint Mode"));

    undo();
    EXPECT_EQ (coordinator->getEditingMode(), EditingMode::Harmonic);
    // Undo restores the mode and the harmonic amounts that were folded away.
    EXPECT_EQ (model().getCoefficient (3), 0.5) << "undo brings the amounts back";
}

TEST_F (CoordinatorTest, LeavingTheSplineModeWritesTheSplineIntoTheBaseTable)
{
    putAnchors (threeAnchors);
    enterSpline();
    const auto anchors = model().getSplineLayer().getAnchors();
    ASSERT_EQ (anchors.size(), 3u);
    const int probes[] { 0, 4000, 8191, 10000, 16383 };
    std::vector<double> spline;
    for (const int i : probes)
        spline.push_back (model().getSplineLayer().evaluate (model().indexToX (i)));

    coordinator->setEditingModeForUser (EditingMode::Harmonic, "Switch to Harmonic Mode");

    for (size_t p = 0; p < std::size (probes); ++p)
        EXPECT_NEAR (model().getBaseLayerValue (probes[p]), spline[p], 1e-12) << "index " << probes[p];
    // The anchors are cleared once their curve is written into the base table.
    EXPECT_TRUE (model().getSplineLayer().getAnchors().empty()) << "the spline layer is off";
    EXPECT_EQ (history(), juce::StringArray ("Switch to Harmonic Mode"));

    undo();
    EXPECT_EQ (coordinator->getEditingMode(), EditingMode::Spline);
    // Undo brings back both the spline mode and the three anchors.
    EXPECT_EQ (model().getSplineLayer().getAnchors().size(), 3u);
}

TEST_F (CoordinatorTest, AUserSwitchWhileASnapshotIsRestoredIsIgnored)
{
    coordinator->setEditingModeForUser (EditingMode::Draw, "Switch to Paint Mode");
    // The controller's undo leaves isRestoring set. Per the destructor's note, the flag is cleared
    // by a posted message, and no message loop has run yet.
    ASSERT_TRUE (controller.undo());
    ASSERT_TRUE (controller.isRestoring());
    changes.clear();

    coordinator->setEditingModeForUser (EditingMode::Equation, "Switch to Equation Mode");

    // The switch is dropped: the mode stays where undo put it, no notice is sent, nothing is
    // recorded, and the redo step survives.
    EXPECT_EQ (coordinator->getEditingMode(), EditingMode::Harmonic);
    EXPECT_TRUE (changes.empty());
    EXPECT_TRUE (history().isEmpty());
    EXPECT_TRUE (controller.canRedo()) << "the redo step is still there";
}

// ---- Painting ---------------------------------------------------------------------------------

struct PointerCase
{
    // One press: the plot size, the pointer's offset from the plot's top-left, and the expected
    // fractions. u runs across from the left and v up from the bottom.
    const char* name;
    int plotWidth, plotHeight;
    juce::Point<float> fromPlotCorner;
    double u, v;
};

std::ostream& operator<< (std::ostream& os, const PointerCase& c) { return os << c.name; }

class CoordinatorPointer : public CoordinatorTest, public ::testing::WithParamInterface<PointerCase>
{
};

TEST_P (CoordinatorPointer, APressPaintsWhereThePlotAreaPutsIt)
{
    const auto& c = GetParam();
    setPlotSize (c.plotWidth, c.plotHeight);
    coordinator->setEditingMode (EditingMode::Draw);

    mouse::press (view, plotPixel (c.fromPlotCorner.x, c.fromPlotCorner.y));

    // The crosshair sits at the pointer's u, the painted sample holds the target of v.
    EXPECT_NEAR (view.getCursorPosition().x, c.u, 1e-12);
    const int painted = controller.getLastPaintedIndex();
    // The painted index is the u fraction of the last table index, give or take one sample.
    EXPECT_NEAR (painted, (model().getTableSize() - 1) * c.u, 1.0);
    // v in [0, 1] maps to the curve value 2v - 1. For example, quarterAcrossQuarterDown presses at
    // (100, 50) on 400 x 200, which gives u = 0.25, v = 0.75 and a painted value of 0.5.
    EXPECT_NEAR (model().getBaseLayerValue (painted), 2.0 * c.v - 1.0, 1e-9);
    EXPECT_NEAR (view.getCursorPosition().y, c.v, 1e-3) << "the crosshair rests on the painted value";
    mouse::release (view, plotPixel (c.fromPlotCorner.x, c.fromPlotCorner.y));
}

// The clamping cases press outside the plot and expect fractions pinned to 0 or 1. A zero-width
// plot maps any x to u = 0.5.
INSTANTIATE_TEST_SUITE_P (
    Editing,
    CoordinatorPointer,
    ::testing::Values (PointerCase { "plotCentre", 400, 200, { 200, 100 }, 0.5, 0.5 },
                       PointerCase { "quarterAcrossQuarterDown", 400, 200, { 100, 50 }, 0.25, 0.75 },
                       PointerCase { "plotCorner", 400, 200, { 0, 0 }, 0.0, 1.0 },
                       PointerCase { "leftOfAndBelowThePlotClamps", 400, 200, { -9, 209 }, 0.0, 0.0 },
                       PointerCase { "rightOfAndAboveThePlotClamps", 400, 200, { 405, -8 }, 1.0, 1.0 },
                       PointerCase { "zeroWidthPlotIsTheMiddle", 0, 200, { 0, 50 }, 0.5, 0.75 }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST_F (CoordinatorTest, AStrokePaintsOnPressAndDragAndIsOneUndoStepOnRelease)
{
    coordinator->setEditingMode (EditingMode::Draw);
    // Index 4095 is near x = -0.5, where the press will paint, so undo can be checked there.
    const auto before = model().getBaseLayerValue (4095);

    mouse::press (view, pixelOf (-0.5, 0.8));
    EXPECT_NEAR (model().getBaseLayerValue (controller.getLastPaintedIndex()), 0.8, 1e-9) << "painted on the press";
    // Normalization stays frozen for the whole stroke and is released on release.
    EXPECT_TRUE (model().isNormalizationFrozen());

    mouse::drag (view, pixelOf (0.5, -0.6));
    const int dragged = controller.getLastPaintedIndex();
    // x = 0.5 is u = 0.75. With the last index at 16383, as the probes assume, 0.75 x 16383 is
    // about 12287.
    EXPECT_NEAR (dragged, 12287, 1.0);
    EXPECT_NEAR (model().getBaseLayerValue (dragged), -0.6, 1e-9) << "painted on the drag";
    EXPECT_NEAR (coordinator->getDrawMode().getLastX(), 0.75, 1e-3);
    // Index 8191 (x near 0) lies between the press and drag points. A nonzero value there shows
    // the drag filled the gap instead of painting only its own sample.
    EXPECT_NE (model().getBaseLayerValue (8191), 0.0) << "the drag joined the press point";
    EXPECT_TRUE (history().isEmpty()) << "nothing is recorded before the release";

    mouse::release (view, pixelOf (0.5, -0.6));
    // The press and the drag together become one step, recorded on release.
    EXPECT_EQ (history(), juce::StringArray ("Paint Stroke"));
    EXPECT_FALSE (model().isNormalizationFrozen());
    EXPECT_FALSE (coordinator->getDrawMode().isStrokeActive());

    undo();
    EXPECT_NEAR (model().getBaseLayerValue (4095), before, 1e-12);
}

TEST_F (CoordinatorTest, AReleaseWithoutAStrokeRecordsNothingButReleasesTheFreeze)
{
    coordinator->setEditingMode (EditingMode::Draw);
    // The freeze is set by hand, with no stroke in progress, to show a bare release still clears
    // it.
    model().setNormalizationFrozen (true);

    mouse::release (view, pixelOf (0.0, 0.0));

    EXPECT_FALSE (model().isNormalizationFrozen());
    // The release also leaves the draw mode's timer stopped.
    EXPECT_FALSE (coordinator->getDrawMode().isTimerRunning());
    EXPECT_TRUE (history().isEmpty());
}

TEST_F (CoordinatorTest, TheCrosshairFollowsThePointerOnTheBaseTableAndTheBrushCircleOnlyForOtherBrushes)
{
    coordinator->setEditingMode (EditingMode::Draw);
    {
        // Every sample is set to its own x, giving the identity curve; the writes happen inside
        // one BatchScope.
        dsp_core::LayeredTransferFunction::BatchScope batch (model());
        for (int i = 0; i < model().getTableSize(); ++i)
            model().setBaseLayerValue (i, model().indexToX (i));
    }

    // On the identity, at x = 0.5 the crosshair rests at v = 0.75 wherever the pointer is vertically.
    mouse::move (view, pixelOf (0.5, -0.9));
    EXPECT_TRUE (view.isCursorVisible());
    // Pointer x = 0.5 is u = 0.75. The identity's value 0.5 there is v = 0.75, whatever the
    // pointer's y.
    EXPECT_NEAR (view.getCursorPosition().x, 0.75, 1e-3);
    EXPECT_NEAR (view.getCursorPosition().y, 0.75, 1e-3);
    EXPECT_FALSE (view.isBrushCursorVisible()) << "the standard brush has no circle";

    // Changing the brush type to Roller is what makes the brush circle appear on the next move.
    controller.getBrushSettings().setType (BrushType::Roller);
    mouse::move (view, pixelOf (-0.5, 0.0));
    EXPECT_TRUE (view.isBrushCursorVisible());
    // At x = -0.5 the identity holds -0.5, which is v = 0.25.
    EXPECT_NEAR (view.getCursorPosition().y, 0.25, 1e-3);

    // Leaving the view hides both cursors and records nothing.
    mouse::exit (view);
    EXPECT_FALSE (view.isCursorVisible());
    EXPECT_FALSE (view.isBrushCursorVisible());
    EXPECT_TRUE (history().isEmpty());
}

TEST_F (CoordinatorTest, HarmonicAndEquationModesIgnoreTheViewsMouse)
{
    for (const auto mode : { EditingMode::Harmonic, EditingMode::Equation })
    {
        coordinator->setEditingMode (mode);
        const auto version = model().getVersion();
        mouse::move (view, pixelOf (0.2, 0.2));
        mouse::press (view, pixelOf (0.2, 0.9));
        mouse::drag (view, pixelOf (0.4, 0.9));
        mouse::release (view, pixelOf (0.4, 0.9));
        EXPECT_FALSE (view.isCursorVisible());
        // An unchanged model version shows no gesture painted anything in these modes.
        EXPECT_EQ (model().getVersion(), version);
    }
    EXPECT_TRUE (history().isEmpty());
}

// ---- Spline mode --------------------------------------------------------------------------------

TEST_F (CoordinatorTest, TheSplineModeGetsPressesAndDoubleClicksButNotMoves)
{
    putAnchors (threeAnchors);
    enterSpline();
    auto& spline = coordinator->getSplineMode();

    mouse::move (view, pixelOf (0.0, 0.5));
    // Moves over the view are not forwarded to the spline mode, so hover stays at -1.
    EXPECT_EQ (spline.getHoveredIndex(), -1) << "moves are not passed on";
    EXPECT_FALSE (view.isCursorVisible()) << "nor do they move a painting cursor";

    mouse::press (view, pixelOf (0.0, 0.5), juce::ModifierKeys::leftButtonModifier);
    // A left press on the middle anchor's pixel selects index 1 only.
    EXPECT_EQ (spline.getSelectedAnchors(), std::set<int> { 1 });
    auto* handle = handleOfAnchor (1);
    ASSERT_NE (handle, nullptr);
    // Selection and pressed state reach the view's handles through the spline mode's state
    // updates.
    EXPECT_TRUE (handle->isSelected()) << "the spline mode's update reached the handles";
    EXPECT_TRUE (handle->isPressed());
    mouse::release (view, pixelOf (0.0, 0.5));
    EXPECT_FALSE (handle->isPressed());

    mouse::doubleClick (view, pixelOf (0.5, -0.5));
    // The double click lands away from the anchors and adds a fourth one.
    EXPECT_EQ (spline.getAnchors().size(), 4u) << "a double click adds an anchor";
}

TEST_F (CoordinatorTest, StateUpdatesMoveTheHighlightsAndAnEmptyRubberBandHidesIt)
{
    putAnchors (threeAnchors);
    enterSpline();
    const auto& ids = coordinator->getSplineMode().getAnchorIds();
    ASSERT_EQ (ids.size(), 3u);
    // onStateUpdate is the coordinator's link from the spline mode to the view; the test calls it
    // directly.
    auto& send = coordinator->getSplineMode().onStateUpdate;
    ASSERT_NE (send, nullptr);

    SplineStateUpdate hover;
    hover.flags = SplineStateUpdate::HoverChanged;
    hover.hoveredId = ids[0];
    send (hover);
    hover.hoveredId = ids[2];
    // A second hover update moves the highlight rather than adding to it.
    send (hover);
    EXPECT_FALSE (handle (0).isHovered());
    EXPECT_TRUE (handle (2).isHovered());

    SplineStateUpdate band;
    band.flags = SplineStateUpdate::MarqueeChanged | SplineStateUpdate::DragChanged;
    band.marquee = { 20.0f, 30.0f, 60.0f, 40.0f };
    band.draggedId = ids[1];
    // One update carries both a rubber band with height 40 and a dragged anchor, as its combined
    // flags say.
    send (band);
    EXPECT_TRUE (view.isMarqueeVisible());
    EXPECT_TRUE (handle (1).isPressed());

    band.marquee = { 20.0f, 30.0f, 60.0f, 0.0f };
    // -1 means no anchor is dragged, so handle 1 loses its pressed state.
    band.draggedId = -1;
    send (band);
    EXPECT_FALSE (view.isMarqueeVisible()) << "a rectangle without height hides the rubber band";
    EXPECT_FALSE (handle (1).isPressed());
}

TEST_F (CoordinatorTest, LeavingTheSplineModeClearsTheViewAndForgetsTheHighlights)
{
    bool earlierCallbackRan = false;
    // A callback installed before entering; the test checks it is back in place after leaving.
    coordinator->getSplineMode().onStateUpdate = [&] (const SplineStateUpdate&)
    { earlierCallbackRan = true; };
    putAnchors (threeAnchors);
    enterSpline();
    auto& spline = coordinator->getSplineMode();

    // Events go straight to the spline component here, since the view does not forward moves.
    mouse::move (spline, pixelOf (1.0, 1.0));
    EXPECT_TRUE (handle (2).isHovered());
    // The press misses every anchor, so the following drag draws a rubber band.
    mouse::press (spline, pixelOf (-0.6, 0.9), juce::ModifierKeys::leftButtonModifier);
    juce::Thread::sleep (10);
    mouse::drag (spline, pixelOf (-0.2, 0.6), juce::ModifierKeys::leftButtonModifier);
    ASSERT_TRUE (view.isMarqueeVisible());

    coordinator->setEditingMode (EditingMode::Draw);
    EXPECT_EQ (view.getAnchorMode(), WaveformVisualizer::anchorsHidden);
    EXPECT_EQ (view.getAnchorCollection(), nullptr) << "every handle is gone";
    EXPECT_FALSE (view.isMarqueeVisible());
    // The spline mode's callback is the one the test installed, not the coordinator's.
    ASSERT_NE (spline.onStateUpdate, nullptr);
    earlierCallbackRan = false;
    spline.onStateUpdate ({});
    EXPECT_TRUE (earlierCallbackRan) << "the spline mode's callback holds what it held before";

    // Re-entering builds fresh handles with no hover, press or selection left over from before.
    enterSpline();
    for (int k = 0; k < 3; ++k)
    {
        ASSERT_NE (handleOfAnchor (k), nullptr);
        EXPECT_FALSE (handle (k).isHovered()) << k;
        EXPECT_FALSE (handle (k).isPressed()) << k;
        EXPECT_FALSE (handle (k).isSelected()) << k;
    }
}

TEST_F (CoordinatorTest, AnchorsForDisplayCarryTheSplineModesIdsInPlotFractions)
{
    putAnchors (threeAnchors);
    // Stored anchors are not shown until the spline mode is current.
    EXPECT_TRUE (coordinator->getAnchorsForDisplay().empty()) << "not outside the spline mode";

    enterSpline();
    const auto shown = coordinator->getAnchorsForDisplay();
    const auto& ids = coordinator->getSplineMode().getAnchorIds();
    ASSERT_EQ (shown.size(), 3u);
    for (size_t k = 0; k < 3; ++k)
    {
        EXPECT_EQ (shown[k].id, ids[k]);
        // Display anchors use plot fractions. For example, (0, 0.5) becomes u = 0.5, v = 0.75.
        EXPECT_DOUBLE_EQ (shown[k].u, (threeAnchors[k].x + 1.0) / 2.0);
        EXPECT_DOUBLE_EQ (shown[k].v, (threeAnchors[k].y + 1.0) / 2.0);
    }
    EXPECT_EQ (view.getAnchorCollection()->getNumHandles(), 3);
}

TEST_F (CoordinatorTest, GoingWhileTheSplineModeIsCurrentUnwiresTheViewAndTheController)
{
    bool anchorsCallbackRan = false;
    controller.onSplineAnchorsChanged = [&] (const std::vector<dsp_core::SplineAnchor>&)
    { anchorsCallbackRan = true; };
    putAnchors (threeAnchors);
    enterSpline();

    // The coordinator is destroyed while the spline mode is current, after the controller drops
    // its pointer as the destructor does.
    controller.setModeCoordinator (nullptr);
    coordinator.reset();

    EXPECT_EQ (view.getAnchorMode(), WaveformVisualizer::anchorsHidden);
    EXPECT_FALSE (view.isMarqueeVisible());
    // The controller again holds the callback set before entering, so the spline mode returned it
    // on the way out.
    ASSERT_NE (controller.onSplineAnchorsChanged, nullptr);
    controller.onSplineAnchorsChanged ({});
    EXPECT_TRUE (anchorsCallbackRan) << "the spline mode gave the controller's callback back";
}

} // namespace
