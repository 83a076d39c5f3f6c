/*
 * Exercises pointer gestures in the spline mode: press and release, drags with their clamping,
 * snapping and symmetry rules, Ctrl, Shift and rubber-band selection, double-click adds and
 * removes with their count limits, hit tests against the handles the view draws, and the stream of
 * state updates. Each test seeds the SplineModeRig fixture with `start`, optionally with odd
 * symmetry on. It drives synthetic mouse events at the pixels of plot coordinates or anchors. It
 * then checks the model's anchors, the mode's selection and primary index, the newest-first undo
 * history and the recorded `SplineStateUpdate`s.
 */
#include "editing/SplineModeRig.h"

#include <ostream>

namespace
{
using namespace ui_test;
using Anchors = std::vector<dsp_core::SplineAnchor>;
using Update = transfer_function_editor::SplineStateUpdate;

// In JUCE, `commandModifier` is Ctrl on Windows and Linux and Cmd on macOS.
const juce::ModifierKeys ctrl { juce::ModifierKeys::commandModifier };
const juce::ModifierKeys shift { juce::ModifierKeys::shiftModifier };
const juce::ModifierKeys alt { juce::ModifierKeys::altModifier };

// A curve with no odd symmetry, used where symmetry is off.
const Anchors five { { -1.0, -1.0 }, { -0.5, -0.3 }, { 0.0, 0.1 }, { 0.5, 0.6 }, { 1.0, 1.0 } };
// Every anchor (x, y) here has a partner (-x, -y): 0↔4 and 1↔3, with the origin at index 2 as its
// own mirror.
const Anchors symmetric { { -1.0, -1.0 }, { -0.5, -0.6 }, { 0.0, 0.0 }, { 0.5, 0.6 }, { 1.0, 1.0 } };

/** n anchors evenly spaced on y = x / 2 (odd-symmetric, with the origin when n is odd). */
Anchors evenlySpaced (int n)
{
    // Needs n >= 2, since n - 1 is a divisor.
    Anchors anchors;
    for (int k = 0; k < n; ++k)
    {
        // `2.0 * k` is a double before the division, so there is no integer truncation. With n =
        // 3, x is -1, 0 and 1.
        const double x = -1.0 + 2.0 * k / (n - 1);
        anchors.push_back ({ x, x / 2.0 });
    }
    return anchors;
}

using SplineModePointer = SplineModeRig;

TEST_F (SplineModePointer, PressAndReleaseWithoutMovingSelectsAndRecordsNothing)
{
    start (five);
    mouse::press (mode, pixelOfAnchor (2));
    // While the pointer is down on an anchor, the status shows its position to two decimals.
    EXPECT_EQ (mode.getStatusText(), "X: 0.00  Y: 0.10");
    mouse::release (mode, pixelOfAnchor (2));

    EXPECT_TRUE (history().isEmpty());
    EXPECT_TRUE (samePositions (modelAnchors(), five));
    EXPECT_EQ (mode.getSelectedAnchors(), std::set<int> { 2 });
    EXPECT_EQ (mode.getPrimaryIndex(), 2);
    // A press and release with no movement selects the anchor but records no undo step and clears
    // the status.
    EXPECT_EQ (mode.getStatusText(), "");
}

TEST_F (SplineModePointer, StatusShowsTheDraggedAnchorOnlyWhileItIsDragged)
{
    start (five);
    mouse::press (mode, pixelOfAnchor (3));
    dragTo (pixelOf (0.25, -0.5));
    // The status follows the anchor being dragged, minus sign included, and empties on release.
    EXPECT_EQ (mode.getStatusText(), "X: 0.25  Y: -0.50");
    mouse::release (mode, pixelOf (0.25, -0.5));
    EXPECT_EQ (mode.getStatusText(), "");
}

// One drag case: whether symmetry is on, which anchors are Ctrl-clicked before the drag, and the
// expected undo-step name.
struct DragCase
{
    const char* name;
    bool oddSymmetry;
    std::vector<int> ctrlClicks; // before the drag
    const char* expected;
    friend std::ostream& operator<< (std::ostream& os, const DragCase& c) { return os << c.name; }
};

class SplineModeDragRecords : public SplineModeRig, public ::testing::WithParamInterface<DragCase>
{
};

// A drag is recorded as exactly one undo step. Its name is singular for one moved anchor and
// plural when a selection or a symmetry partner moves with it.
TEST_P (SplineModeDragRecords, OneNamedTransactionThatUndoesTheDrag)
{
    const auto& row = GetParam();
    const auto& initial = row.oddSymmetry ? symmetric : five;
    start (initial, row.oddSymmetry);

    // Ctrl-clicking 1 and 3 leaves both selected, so the drag of anchor 3 carries anchor 1 too.
    for (const int index : row.ctrlClicks)
        mouse::click (mode, pixelOfAnchor (index), ctrl);

    // The target (0.6, 0.4) stays between anchor 3's neighbours at x = 0.5 and x = 1.0, so no
    // clamping applies.
    dragAnchor (3, 0.6, 0.4);

    EXPECT_EQ (history(), juce::StringArray (row.expected));
    EXPECT_NEAR (modelAnchors()[3].x, 0.6, 1e-9);
    EXPECT_NEAR (modelAnchors()[3].y, 0.4, 1e-9);

    // The single undo must restore both the model and the mode's own copy of the anchors.
    undo();
    EXPECT_TRUE (samePositions (modelAnchors(), initial));
    EXPECT_TRUE (samePositions (mode.getAnchors(), initial));
}

INSTANTIATE_TEST_SUITE_P (
    Names,
    SplineModeDragRecords,
    ::testing::Values (DragCase { "oneAnchor", false, {}, "Drag Anchor" },
                       DragCase { "twoSelected", false, { 1, 3 }, "Drag Anchors" },
                       DragCase { "anchorWithItsPartner", true, {}, "Drag Anchors" }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST_F (SplineModePointer, EndAnchorsStayOnTheEdgesAndInnerOnesStopShortOfTheirNeighbours)
{
    start (five);

    // The first anchor keeps x = -1 whatever the pointer's x, but takes the pointer's y.
    dragAnchor (0, -0.4, 0.5);
    EXPECT_EQ (modelAnchors()[0].x, -1.0);
    EXPECT_NEAR (modelAnchors()[0].y, 0.5, 1e-9);

    dragAnchor (4, 0.2, -0.7);
    EXPECT_EQ (modelAnchors()[4].x, 1.0);
    EXPECT_NEAR (modelAnchors()[4].y, -0.7, 1e-9);

    // Anchor 2 cannot pass an unselected neighbour. It stops 0.001 short of anchor 3 at x = 0.5,
    // so x is 0.499.
    dragAnchor (2, 0.9, 0.1);
    EXPECT_DOUBLE_EQ (modelAnchors()[2].x, 0.5 - 0.001) << "held back by the unselected anchor at 0.5";

    // Past the top of the plot the pointer maps to y = 1.
    mouse::press (mode, pixelOfAnchor (1));
    // Forty pixels above the plot's top edge (JUCE's y grows downward); the y value is clamped to
    // 1.
    dragTo (pixelOf (-0.5, 1.0) - juce::Point<float> (0.0f, 40.0f));
    mouse::release (mode, pixelOf (-0.5, 1.0));
    EXPECT_NEAR (modelAnchors()[1].y, 1.0, 1e-9);
}

// One snapping case: whether grid snapping is on, whether Alt is held, how many drag events are
// sent, and where the anchor must end.
struct SnapCase
{
    const char* name;
    bool snapping;
    bool alt;
    int events;
    double x, y; // where the dragged anchor ends
    friend std::ostream& operator<< (std::ostream& os, const SnapCase& c) { return os << c.name; }
};

class SplineModeSnapping : public SplineModeRig, public ::testing::WithParamInterface<SnapCase>
{
};

// The anchor starts at (0.1, 0.1) and the pointer goes to (0.37, 0.4); the grid step is 0.25.
TEST_P (SplineModeSnapping, AltInvertsTheGridAndMovesATenthOfTheWay)
{
    const auto& row = GetParam();
    start ({ { -1.0, -1.0 }, { 0.1, 0.1 }, { 1.0, 1.0 } });
    // The grid settings are changed on the controller before the press, so the drag reads them.
    controller.getGridSnapSettings().enabled = row.snapping;
    controller.getGridSnapSettings().step = 0.25;

    const auto mods = row.alt ? alt : juce::ModifierKeys();
    // Press and drag events carry the left-button flag so the mode treats them as a held drag. The
    // release drops it.
    mouse::press (mode, pixelOfAnchor (1), mods.withFlags (juce::ModifierKeys::leftButtonModifier));
    for (int i = 0; i < row.events; ++i)
        dragTo (pixelOf (0.37, 0.4), mods.withFlags (juce::ModifierKeys::leftButtonModifier));
    mouse::release (mode, pixelOf (0.37, 0.4), mods);

    EXPECT_NEAR (modelAnchors()[1].x, row.x, 1e-9);
    EXPECT_NEAR (modelAnchors()[1].y, row.y, 1e-9);
}

// Worked numbers: with snapping alone, (0.37, 0.4) rounds to the 0.25 grid as (0.25, 0.5). With
// Alt, one event moves a tenth of the way: 0.1 + 0.1 × 0.27 = 0.127, and 0.1 + 0.1 × 0.3 = 0.13. A
// second event moves from there: 0.127 + 0.1 × 0.243 = 0.1513, and 0.13 + 0.1 × 0.27 = 0.157. With
// snapping off, Alt turns snapping on, so (0.127, 0.13) rounds to (0.25, 0.25).
INSTANTIATE_TEST_SUITE_P (
    Table,
    SplineModeSnapping,
    ::testing::Values (SnapCase { "snapping", true, false, 1, 0.25, 0.5 },
                       SnapCase { "snappingWithAltIsFree", true, true, 1, 0.127, 0.13 },
                       SnapCase { "snappingWithAltTwoEvents", true, true, 2, 0.1513, 0.157 },
                       SnapCase { "free", false, false, 1, 0.37, 0.4 },
                       SnapCase { "freeWithAltSnaps", false, true, 1, 0.25, 0.25 }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST_F (SplineModePointer, UnderOddSymmetryThePartnerEndsAtExactlyTheNegationAndALoneOriginStays)
{
    start (symmetric, true);

    dragAnchor (3, 0.37, 0.41);
    const auto moved = modelAnchors();
    // The dragged anchor is only near its target, but the partner must be its exact negation, so
    // `EXPECT_EQ` is used for the partner.
    EXPECT_NEAR (moved[3].x, 0.37, 1e-6); // the pointer is a float pixel
    EXPECT_NEAR (moved[3].y, 0.41, 1e-6);
    EXPECT_EQ (moved[1].x, -moved[3].x);
    EXPECT_EQ (moved[1].y, -moved[3].y);

    // The origin selected with a pair, the pair dragged: the origin stays put.
    mouse::click (mode, pixelOf (0.9, -0.9));
    // Ctrl-clicking 2 adds the origin alone. Ctrl-clicking 3 adds its partner 1 as well.
    mouse::click (mode, pixelOfAnchor (2), ctrl);
    mouse::click (mode, pixelOfAnchor (3), ctrl);
    ASSERT_EQ (mode.getSelectedAnchors(), (std::set<int> { 1, 2, 3 }));
    // The origin is its own mirror, so while the pair moves it stays at (0, 0).
    dragAnchor (3, 0.2, 0.3);
    EXPECT_EQ (modelAnchors()[2].x, 0.0);
    EXPECT_EQ (modelAnchors()[2].y, 0.0);
    EXPECT_EQ (modelAnchors()[1].x, -modelAnchors()[3].x);

    // Dragging the lone origin itself moves nothing.
    const auto before = modelAnchors();
    // A lone origin under odd symmetry cannot move, so the drag changes nothing.
    dragAnchor (2, 0.1, 0.5);
    EXPECT_TRUE (samePositions (modelAnchors(), before));
}

TEST_F (SplineModePointer, CtrlClickTogglesAndShiftClickSelectsARange)
{
    start (five);

    // After two Ctrl-clicks the primary is the anchor most recently toggled on.
    mouse::click (mode, pixelOfAnchor (1), ctrl);
    mouse::click (mode, pixelOfAnchor (3), ctrl);
    EXPECT_EQ (mode.getSelectedAnchors(), (std::set<int> { 1, 3 }));
    EXPECT_EQ (mode.getPrimaryIndex(), 3);

    // Toggling off the primary hands the primary role to the anchor still selected. Toggling off
    // the last one leaves -1.
    mouse::click (mode, pixelOfAnchor (3), ctrl);
    EXPECT_EQ (mode.getSelectedAnchors(), std::set<int> { 1 });
    EXPECT_EQ (mode.getPrimaryIndex(), 1);

    mouse::click (mode, pixelOfAnchor (1), ctrl);
    EXPECT_TRUE (mode.getSelectedAnchors().empty());
    EXPECT_EQ (mode.getPrimaryIndex(), -1);

    mouse::click (mode, pixelOfAnchor (1));
    // Shift-click selects every index from the primary up to the clicked one, and the primary
    // stays 1.
    mouse::click (mode, pixelOfAnchor (3), shift);
    EXPECT_EQ (mode.getSelectedAnchors(), (std::set<int> { 1, 2, 3 }));
    EXPECT_EQ (mode.getPrimaryIndex(), 1);

    EXPECT_TRUE (history().isEmpty()) << "no click started a drag";
    EXPECT_TRUE (samePositions (modelAnchors(), five));
}

TEST_F (SplineModePointer, CtrlClickUnselectsAPairUnderOddSymmetry)
{
    start (symmetric, true);

    mouse::click (mode, pixelOfAnchor (3), ctrl);
    // Under symmetry, one Ctrl-click selects a pair, and a second Ctrl-click clears both.
    EXPECT_EQ (mode.getSelectedAnchors(), (std::set<int> { 1, 3 }));

    mouse::click (mode, pixelOfAnchor (3), ctrl);
    EXPECT_TRUE (mode.getSelectedAnchors().empty());
    EXPECT_EQ (mode.getPrimaryIndex(), -1);
}

TEST_F (SplineModePointer, RubberBandSelectsTheSameEitherWayAndCtrlAddsToTheSelection)
{
    start (five);

    // Around anchors 1 and 2, from corners that hit no anchor.
    const auto low = pixelOf (-0.7, -0.5);
    // The box spans x -0.7..0.2 and y -0.5..0.4. That takes in (-0.5, -0.3) and (0, 0.1) but not
    // (0.5, 0.6). The third direction is the other diagonal.
    const auto high = pixelOf (0.2, 0.4);
    const std::pair<juce::Point<float>, juce::Point<float>> directions[] {
        { low, high },
        { high, low },
        { { low.x, high.y }, { high.x, low.y } },
    };

    for (const auto& [from, to] : directions)
    {
        mouse::click (mode, pixelOf (0.9, -0.9)); // empty space: clears
        mouse::press (mode, from);
        mouse::drag (mode, to);
        EXPECT_TRUE (mode.isMarqueeActive());
        // The selection is updated while the band is still being dragged, before the release.
        EXPECT_EQ (mode.getSelectedAnchors(), (std::set<int> { 1, 2 }));
        EXPECT_EQ (mode.getPrimaryIndex(), 1);
        mouse::release (mode, to);
        EXPECT_FALSE (mode.isMarqueeActive());
        EXPECT_EQ (mode.getSelectedAnchors(), (std::set<int> { 1, 2 })) << "the selection outlives the rubber band";
    }

    // Around anchor 3 alone: with Ctrl it joins the selection, without it replaces it.
    const auto around3 = std::make_pair (pixelOf (0.3, 0.4), pixelOf (0.7, 0.8));
    // With Ctrl the band's anchors are added to {1, 2}. The second band, without Ctrl, replaces
    // the selection with {3}.
    mouse::press (mode, around3.first, ctrl.withFlags (juce::ModifierKeys::leftButtonModifier));
    mouse::drag (mode, around3.second, ctrl.withFlags (juce::ModifierKeys::leftButtonModifier));
    mouse::release (mode, around3.second, ctrl);
    EXPECT_EQ (mode.getSelectedAnchors(), (std::set<int> { 1, 2, 3 }));

    mouse::press (mode, around3.first);
    mouse::drag (mode, around3.second);
    mouse::release (mode, around3.second);
    EXPECT_EQ (mode.getSelectedAnchors(), std::set<int> { 3 });
    EXPECT_TRUE (history().isEmpty());
}

TEST_F (SplineModePointer, DoubleClickAddsOnEmptySpaceAndRemovesAnAnchor)
{
    start (five);

    mouse::doubleClick (mode, pixelOf (0.25, -0.5));
    ASSERT_EQ (mode.getAnchors().size(), 6u);
    // (0.25, -0.5) falls between x = 0 and x = 0.5, so the new anchor is index 3. The history is
    // newest first.
    EXPECT_NEAR (mode.getAnchors()[3].x, 0.25, 1e-9);
    EXPECT_EQ (mode.getSelectedAnchors(), std::set<int> { 3 });
    EXPECT_EQ (history(), juce::StringArray ("Add Anchor"));

    // Removing the selected anchor at index 1 leaves nothing selected. The anchor list is then -1,
    // 0, 0.25, 0.5, 1.
    mouse::doubleClick (mode, pixelOfAnchor (1));
    EXPECT_EQ (mode.getAnchors().size(), 5u);
    EXPECT_TRUE (mode.getSelectedAnchors().empty());
    EXPECT_EQ (history(), juce::StringArray ("Remove Anchor", "Add Anchor"));

    // With snapping on, a new anchor lands on the grid.
    controller.getGridSnapSettings().enabled = true;
    // With the rig's grid step, (-0.3, 0.35) lands on (-0.25, 0.25), which inserts at index 1.
    mouse::doubleClick (mode, pixelOf (-0.3, 0.35));
    EXPECT_EQ (mode.getAnchors()[1].x, -0.25);
    EXPECT_EQ (mode.getAnchors()[1].y, 0.25);
}

TEST_F (SplineModePointer, AnAnchorAddedUnderOddSymmetryComesWithItsTwinInOneStep)
{
    start (symmetric, true);

    // The twin (-0.25, 0.4) is added with the clicked anchor. Both are selected, and the clicked
    // one at index 4 is primary.
    mouse::doubleClick (mode, pixelOf (0.25, -0.4));
    const auto& anchors = mode.getAnchors();
    ASSERT_EQ (anchors.size(), 7u);
    EXPECT_NEAR (anchors[2].x, -0.25, 1e-9);
    EXPECT_NEAR (anchors[2].y, 0.4, 1e-9);
    EXPECT_NEAR (anchors[4].x, 0.25, 1e-9);
    EXPECT_EQ (mode.getSelectedAnchors(), (std::set<int> { 2, 4 }));
    EXPECT_EQ (mode.getPrimaryIndex(), 4);
    EXPECT_EQ (history(), juce::StringArray ("Add Anchors"));

    undo();
    EXPECT_TRUE (samePositions (modelAnchors(), symmetric));
}

struct LimitCase
{
    const char* name;
    int count;
    bool oddSymmetry;
    bool onAnchor; // double-click an anchor (remove) or empty space (add)
    const char* message;
    friend std::ostream& operator<< (std::ostream& os, const LimitCase& c) { return os << c.name; }
};

class SplineModeLimits : public SplineModeRig, public ::testing::WithParamInterface<LimitCase>
{
};

TEST_P (SplineModeLimits, RefusedEditsChangeAndRecordNothing)
{
    const auto& row = GetParam();
    // `evenlySpaced` gives an odd-symmetric curve, so the same start works with symmetry on or
    // off.
    const auto initial = evenlySpaced (row.count);
    start (initial, row.oddSymmetry);
    ASSERT_EQ (mode.getAnchors().size(), static_cast<size_t> (row.count));

    juce::StringArray messages;
    mode.onMessage = [&] (const juce::String& m)
    { messages.add (m); };

    // `pixelOfAnchor (0)` is the first anchor, for a remove. (0.3, -0.8) is empty space, for an
    // add.
    mouse::doubleClick (mode, row.onAnchor ? pixelOfAnchor (0) : pixelOf (0.3, -0.8));

    EXPECT_TRUE (samePositions (modelAnchors(), initial));
    EXPECT_TRUE (history().isEmpty());
    EXPECT_EQ (messages, juce::StringArray (row.message));
}

// Under symmetry, edits count in pairs. Adding a twin to 63 anchors would make 65, and removing
// anchor 0 with its partner from 3 would leave 1.
INSTANTIATE_TEST_SUITE_P (
    Table,
    SplineModeLimits,
    ::testing::Values (LimitCase { "addingThe65th", 64, false, false, "Maximum 64 control points" },
                       LimitCase { "addingWithATwinTo63", 63, true, false, "Maximum 64 control points" },
                       LimitCase { "removingOneOfTwo", 2, false, true, "Minimum 2 control points required" },
                       LimitCase { "removingAPairOfThree", 3, true, true, "Minimum 2 control points required" }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST_F (SplineModePointer, EveryAnchorIsGrabbedWhereTheViewDrawsItCornersIncluded)
{
    start (five);

    // Show the handles as the coordinator does, from the mode's ids.
    view.setAnchorMode (ui_core::WaveformVisualizer::anchorsShown);
    std::vector<ui_core::DisplayAnchor> shown;
    for (size_t k = 0; k < five.size(); ++k)
        shown.push_back ({ mode.getAnchorId (static_cast<int> (k)), (five[k].x + 1.0) / 2.0, (five[k].y + 1.0) / 2.0 });
    view.setDisplayAnchors (shown);

    for (int k = 0; k < static_cast<int> (five.size()); ++k)
    {
        const auto* handle = view.getAnchorCollection()->findHandle (mode.getAnchorId (k));
        ASSERT_NE (handle, nullptr);
        const auto drawn = handle->getBounds().toFloat().getCentre();
        // Each handle's drawn centre must hit-test to its own index, the corner anchors at (-1,
        // -1) and (1, 1) included.
        EXPECT_EQ (mode.hitTest (drawn), k) << "anchor " << k << " drawn at " << drawn.toString();
    }

    // A small rubber band around the bottom-left corner, starting outside the hit radius.
    const auto corner = view.getAnchorCollection()->findHandle (mode.getAnchorId (0))->getBounds().toFloat().getCentre();
    // The band starts 12 px right of and above the corner handle, outside its hit radius, so the
    // press starts a rubber band instead of a drag. It ends 6 px past the corner.
    mouse::press (mode, corner + juce::Point<float> (12.0f, -12.0f));
    mouse::drag (mode, corner + juce::Point<float> (-6.0f, 6.0f));
    mouse::release (mode, corner + juce::Point<float> (-6.0f, 6.0f));
    EXPECT_EQ (mode.getSelectedAnchors(), std::set<int> { 0 });

    // A drag lands the anchor on the curve point under the pointer.
    dragAnchor (3, 0.25, -0.5);
    EXPECT_NEAR (modelAnchors()[3].x, 0.25, 1e-9);
    EXPECT_NEAR (modelAnchors()[3].y, -0.5, 1e-9);
}

TEST_F (SplineModePointer, DeactivatingInTheMiddleOfADragRecordsItAndEndsIt)
{
    start (five);
    mouse::press (mode, pixelOfAnchor (2));
    dragTo (pixelOf (0.1, 0.3));
    ASSERT_TRUE (mode.isDragging());

    // Deactivating while dragging ends the drag and still records it as one "Drag Anchor" step.
    mode.deactivate();

    EXPECT_FALSE (mode.isDragging());
    EXPECT_EQ (history(), juce::StringArray ("Drag Anchor"));
    ASSERT_FALSE (updates.empty());
    // The clearing of the selection follows the drag-end update. The search then finds the newest
    // update that has only the drag flag and checks that it reports no dragged anchor.
    EXPECT_EQ (updates.back().flags & Update::DragChanged, 0) << "the drag end is followed by the selection's clearing";
    const auto dragEnd = std::find_if (updates.rbegin(), updates.rend(), [] (const Update& u)
                                       { return u.flags == Update::DragChanged; });
    ASSERT_NE (dragEnd, updates.rend());
    EXPECT_EQ (dragEnd->draggedId, -1);

    // The rest of the gesture finds nothing to act on.
    mouse::drag (mode, pixelOf (0.2, 0.2));
    mouse::release (mode, pixelOf (0.2, 0.2));
    EXPECT_EQ (history(), juce::StringArray ("Drag Anchor"));
    undo();
    // The single undo returns anchor 2 to its starting y of 0.1.
    EXPECT_NEAR (modelAnchors()[2].y, 0.1, 1e-9);
}

TEST_F (SplineModePointer, StateUpdatesCarryIdsInTheirFourShapes)
{
    start (five);
    const int id1 = mode.getAnchorId (1);

    mouse::move (mode, pixelOfAnchor (1));
    mouse::move (mode, pixelOf (0.9, -0.9));
    mouse::press (mode, pixelOfAnchor (1));
    dragTo (pixelOf (-0.5, 0.0));
    mouse::release (mode, pixelOf (-0.5, 0.0));
    mouse::press (mode, pixelOf (0.9, -0.9));
    mouse::drag (mode, pixelOf (0.3, -0.5));
    mouse::release (mode, pixelOf (0.3, -0.5));
    mouse::exit (mode);

    // Only the flags are gathered, so the whole order of updates can be compared in one assertion.
    std::vector<int> flags;
    for (const auto& u : updates)
        flags.push_back (u.flags);

    const std::vector<int> expected {
        Update::HoverChanged, // onto anchor 1
        Update::HoverChanged, // off it
        Update::PrimaryChanged | Update::SelectionChanged, // the press selects it
        Update::DragChanged, // drag start
        Update::DragChanged, // drag end
        Update::HoverChanged, // the release lands on it
        Update::PrimaryChanged | Update::SelectionChanged, // a press on empty space clears
        Update::MarqueeChanged,
        Update::MarqueeChanged, // the rubber band ends
        Update::HoverChanged, // the pointer leaves
    };
    ASSERT_EQ (flags, expected);

    EXPECT_EQ (updates[0].hoveredId, id1);
    EXPECT_EQ (updates[1].hoveredId, -1);
    EXPECT_EQ (updates[2].selectedIds, std::set<int> { id1 });
    EXPECT_EQ (updates[2].primaryId, id1);
    EXPECT_EQ (updates[3].draggedId, id1);
    EXPECT_EQ (updates[4].draggedId, -1);
    EXPECT_TRUE (updates[6].selectedIds.empty());
    EXPECT_EQ (updates[6].primaryId, -1);
    // The band's rectangle runs from the press point to the latest drag point.
    EXPECT_EQ (updates[7].marquee, juce::Rectangle<float> (pixelOf (0.9, -0.9), pixelOf (0.3, -0.5)));
    EXPECT_TRUE (updates[8].marquee.isEmpty());

    for (const auto& u : updates)
    {
        // Each field that an update does not flag as changed must carry its neutral value: -1 for
        // ids and an empty rectangle for the band.
        EXPECT_TRUE ((u.flags & Update::HoverChanged) != 0 || u.hoveredId == -1);
        EXPECT_TRUE ((u.flags & Update::DragChanged) != 0 || u.draggedId == -1);
        EXPECT_TRUE ((u.flags & Update::MarqueeChanged) != 0 || u.marquee.isEmpty());
    }
}

} // namespace
