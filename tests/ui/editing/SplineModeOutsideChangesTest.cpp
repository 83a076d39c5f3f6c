/*
 * Checks that the spline mode keeps its anchor ids, selection and mirror pairs in step with the
 * model when anchors change from outside a drag: through undo and redo of adds and removals,
 * through switching odd symmetry on or off, and on activation and deactivation. Each test drives
 * the SplineModeRig fixture with `start`, synthetic mouse events and `undo`/`redo`, then compares
 * the mode's lists with `modelAnchors()` and the recorded `updates`. The `oneUniqueIdPerAnchor`
 * helper is the invariant checked after every rebuild.
 */
#include "editing/SplineModeRig.h"

#include <algorithm>
#include <ostream>

namespace
{
using namespace ui_test;
using Anchors = std::vector<dsp_core::SplineAnchor>;
using Update = transfer_function_editor::SplineStateUpdate;

// In JUCE, `commandModifier` is Ctrl on Windows and Linux and Cmd on macOS, so these clicks toggle
// selection on every platform.
const juce::ModifierKeys ctrl { juce::ModifierKeys::commandModifier };

// The end anchors sit at the corners (-1, -1) and (1, 1); the three inner ones are not
// odd-symmetric.
const Anchors five { { -1.0, -1.0 }, { -0.5, -0.3 }, { 0.0, 0.1 }, { 0.5, 0.6 }, { 1.0, 1.0 } };

using SplineModeOutsideChanges = SplineModeRig;

::testing::AssertionResult oneUniqueIdPerAnchor (const SplineMode& mode)
{
    // Passes only when there is exactly one id per anchor, no two ids are equal and none is
    // negative. Returning an `AssertionResult` lets a failure say which rule broke.
    const auto& ids = mode.getAnchorIds();
    if (ids.size() != mode.getAnchors().size())
        return ::testing::AssertionFailure() << ids.size() << " ids for " << mode.getAnchors().size() << " anchors";

    // Sorting a copy puts equal ids next to each other for `adjacent_find`. It also puts the
    // smallest id first, so a negative front means some anchor has an id like the -1 that updates
    // use for "none".
    auto sorted = ids;
    std::sort (sorted.begin(), sorted.end());
    if (std::adjacent_find (sorted.begin(), sorted.end()) != sorted.end() || (! sorted.empty() && sorted.front() < 0))
        return ::testing::AssertionFailure() << "ids repeat or are missing";

    return ::testing::AssertionSuccess();
}

TEST_F (SplineModeOutsideChanges, UndoneRemovalsGiveTheReturningAnchorsIdsSoLaterEditsStayInRange)
{
    start (five);
    const auto lastId = mode.getAnchorId (4);

    // Both double-clicks hit index 1: first (-0.5, -0.3), then (0, 0.1), which has moved into
    // index 1. That leaves (-1, -1), (0.5, 0.6), (1, 1).
    mouse::doubleClick (mode, pixelOfAnchor (1));
    mouse::doubleClick (mode, pixelOfAnchor (1));
    ASSERT_EQ (mode.getAnchors().size(), 3u);

    mouse::click (mode, pixelOfAnchor (2)); // the anchor at (1, 1)
    undo();
    undo();
    ASSERT_EQ (mode.getAnchors().size(), 5u);
    EXPECT_TRUE (oneUniqueIdPerAnchor (mode));
    // The two undos restore both removed anchors, which moves the (1, 1) anchor from index 2 back
    // to index 4.
    EXPECT_EQ (mode.getAnchorId (4), lastId) << "an anchor that stayed keeps its id";
    EXPECT_EQ (mode.getSelectedAnchors(), std::set<int> { 4 }) << "the selection follows its anchor";
    EXPECT_EQ (mode.getPrimaryIndex(), 4);
    ASSERT_FALSE (updates.empty());
    // The selection change caused by the undo is reported with only the primary and selection
    // flags, and it carries the kept id.
    EXPECT_EQ (updates.back().flags, Update::PrimaryChanged | Update::SelectionChanged);
    EXPECT_EQ (updates.back().selectedIds, std::set<int> { lastId });

    // Adding at the far end and removing the last inner anchor work on the rebuilt lists.
    mouse::doubleClick (mode, pixelOf (0.8, -0.5));
    // (0.8, -0.5) falls between x = 0.5 and x = 1.0, so the new anchor is inserted at index 4.
    ASSERT_EQ (mode.getAnchors().size(), 6u);
    EXPECT_TRUE (oneUniqueIdPerAnchor (mode));
    // The first double-click removes the anchor just added at index 4. The second removes (0.5,
    // 0.6), which leaves four anchors.
    mouse::doubleClick (mode, pixelOfAnchor (4));
    mouse::doubleClick (mode, pixelOfAnchor (3));
    EXPECT_EQ (mode.getAnchors().size(), 4u);
    EXPECT_TRUE (oneUniqueIdPerAnchor (mode));
    EXPECT_TRUE (samePositions (modelAnchors(), mode.getAnchors()));
}

TEST_F (SplineModeOutsideChanges, RedoOfAnAddAndUndoOfADeleteKeepIdsInStep)
{
    start (five);
    mouse::doubleClick (mode, pixelOf (0.75, 0.0));
    undo();
    EXPECT_TRUE (oneUniqueIdPerAnchor (mode));
    redo();
    EXPECT_TRUE (oneUniqueIdPerAnchor (mode));

    mouse::click (mode, pixelOfAnchor (1), ctrl);
    mouse::click (mode, pixelOfAnchor (2), ctrl);
    ASSERT_TRUE (pressKey (mode, juce::KeyPress::deleteKey));
    undo();
    EXPECT_TRUE (oneUniqueIdPerAnchor (mode));

    // A drag on every anchor still reaches the right one.
    for (int k = 1; k < 5; ++k)
    {
        // After the redo and the undone delete there are six anchors. Pressing each inner one must
        // make that index primary, so hit testing works on the rebuilt lists.
        mouse::press (mode, pixelOfAnchor (k));
        EXPECT_EQ (mode.getPrimaryIndex(), k);
        mouse::release (mode, pixelOfAnchor (k));
    }
}

// One row per parameterised case. `operator<<` prints only the name in gtest failure messages.
struct SymmetryCase
{
    const char* name;
    Anchors input;
    Anchors expected;
    friend std::ostream& operator<< (std::ostream& os, const SymmetryCase& c) { return os << c.name; }
};

class SplineModeSymmetryOn : public SplineModeRig, public ::testing::WithParamInterface<SymmetryCase>
{
};

TEST_P (SplineModeSymmetryOn, RebuildsTheMissingHalfAsOneStepAndKeptAnchorsKeepTheirIds)
{
    const auto& row = GetParam();
    start (row.input);
    // Keyed on exact coordinates, so only anchors whose position survives the symmetry rebuild
    // unchanged are checked for a kept id.
    std::map<std::pair<double, double>, int> idByPosition;
    for (size_t k = 0; k < row.input.size(); ++k)
        idByPosition[{ row.input[k].x, row.input[k].y }] = mode.getAnchorId (static_cast<int> (k));

    // The whole rebuild must land in the undo history as the single "Enable Odd Symmetry" step.
    controller.setOddSymmetryEnabledWithUndo (true, "");

    EXPECT_TRUE (samePositions (modelAnchors(), row.expected));
    EXPECT_EQ (history(), juce::StringArray ("Enable Odd Symmetry"));
    EXPECT_TRUE (oneUniqueIdPerAnchor (mode));
    for (size_t k = 0; k < row.expected.size(); ++k)
    {
        const auto kept = idByPosition.find ({ row.expected[k].x, row.expected[k].y });
        if (kept != idByPosition.end())
        {
            EXPECT_EQ (mode.getAnchorId (static_cast<int> (k)), kept->second) << "anchor " << k;
        }
        // Under odd symmetry, index k is paired with index size-1-k. With six anchors the pairs
        // are 0↔5, 1↔4 and 2↔3.
        EXPECT_EQ (mode.getMirrorIndex (static_cast<int> (k)), static_cast<int> (row.expected.size() - 1 - k));
    }

    undo();
    EXPECT_FALSE (controller.isOddSymmetryEnabled());
    EXPECT_TRUE (samePositions (modelAnchors(), row.input));
    EXPECT_TRUE (oneUniqueIdPerAnchor (mode));
}

// In rightHalfOnly every input x is positive, so the left half is built by negation: (0.5, 0.4)
// gives (-0.5, -0.4), and (-1, -1) is added. In leftHalfWins the negative-x anchors are kept and
// mirrored: (-0.4, -0.3) gives (0.4, 0.3), and (-1, -0.9) gives (1, 0.9). The input's (0.3, 0.7)
// and (1, 1) are dropped.
INSTANTIATE_TEST_SUITE_P (
    Halves,
    SplineModeSymmetryOn,
    ::testing::Values (SymmetryCase { "rightHalfOnly", { { 0.1, 0.05 }, { 0.5, 0.4 }, { 1.0, 1.0 } }, { { -1.0, -1.0 }, { -0.5, -0.4 }, { -0.1, -0.05 }, { 0.1, 0.05 }, { 0.5, 0.4 }, { 1.0, 1.0 } } },
                       SymmetryCase { "leftHalfWins", { { -1.0, -0.9 }, { -0.4, -0.3 }, { 0.3, 0.7 }, { 1.0, 1.0 } }, { { -1.0, -0.9 }, { -0.4, -0.3 }, { 0.4, 0.3 }, { 1.0, 0.9 } } }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST_F (SplineModeOutsideChanges, SwitchingSymmetryOffLeavesTheAnchorsAndDropsThePartners)
{
    // Starting with symmetry on, a plain click on anchor 3 also selects its partner at index 1.
    start ({ { -1.0, -1.0 }, { -0.5, -0.6 }, { 0.0, 0.0 }, { 0.5, 0.6 }, { 1.0, 1.0 } }, true);
    mouse::click (mode, pixelOfAnchor (3));
    ASSERT_EQ (mode.getSelectedAnchors(), (std::set<int> { 1, 3 }));

    controller.setOddSymmetryEnabledWithUndo (false, "");
    EXPECT_EQ (mode.getMirrorIndex (3), -1);
    EXPECT_EQ (mode.getSelectedAnchors(), (std::set<int> { 1, 3 })) << "an existing selection is kept";

    // A click on empty space clears the selection. Without symmetry, the click on anchor 3 no
    // longer brings index 1 along.
    mouse::click (mode, pixelOf (0.9, -0.9));
    mouse::click (mode, pixelOfAnchor (3));
    EXPECT_EQ (mode.getSelectedAnchors(), std::set<int> { 3 });
}

TEST_F (SplineModeOutsideChanges, ActivationFitsTheCurveWhenThereAreNoAnchorsAndDeactivationLetsGo)
{
    bool previousCalled = false;
    controller.onSplineAnchorsChanged = [&] (const Anchors&)
    { previousCalled = true; };

    // An empty anchor list makes the mode fit anchors to the current curve when it is shown.
    start ({});
    EXPECT_GE (mode.getAnchors().size(), 2u) << "fitted to the curve on show";
    EXPECT_TRUE (oneUniqueIdPerAnchor (mode));
    EXPECT_TRUE (previousCalled) << "the handler chains to the callback it replaced";
    EXPECT_EQ (model().getRenderMode(), dsp_core::LayeredTransferFunction::RenderMode::Spline);

    mode.deactivate();
    EXPECT_TRUE (mode.getAnchors().empty());
    previousCalled = false;
    // The mode's handler was removed on deactivate, so calling the callback now reaches only the
    // test's lambda and refills nothing.
    controller.onSplineAnchorsChanged ({});
    EXPECT_TRUE (previousCalled) << "the replaced callback is back";
    EXPECT_TRUE (mode.getAnchors().empty()) << "and the mode no longer listens";
}

} // namespace
