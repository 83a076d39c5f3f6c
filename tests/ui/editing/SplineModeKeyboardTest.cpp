/*
 * Tests the spline mode's keyboard handling through SplineModeRig: Escape and Delete/Backspace on
 * the selection, arrow nudges of the primary anchor, nudges mirrored under odd symmetry, keys
 * pressed while a drag is held, and how a pending burst of nudges is recorded or dropped when
 * something interrupts it. Several tests are table-driven, with each row naming its generated test
 * through the instantiation's name lambda. Each test calls start with the anchors (and optionally
 * odd symmetry), selects anchors by simulated clicks at their pixels, then checks the mode's
 * anchors, the model's anchors and the undo history's transaction names.
 */
#include "editing/SplineModeRig.h"

#include <functional>
#include <ostream>

namespace
{
using namespace ui_test;
using Anchors = std::vector<dsp_core::SplineAnchor>;

// Command on its own, used for the Ctrl-clicks that add anchors to the selection.
const juce::ModifierKeys ctrl { juce::ModifierKeys::commandModifier };
const juce::ModifierKeys shift { juce::ModifierKeys::shiftModifier };
const juce::ModifierKeys alt { juce::ModifierKeys::altModifier };

// The inner anchors are not negations of one another and the middle one is off the origin.
const Anchors five { { -1.0, -1.0 }, { -0.5, -0.3 }, { 0.0, 0.1 }, { 0.5, 0.6 }, { 1.0, 1.0 } };
// Anchors 1 and 3 are negations of each other and anchor 2 is the origin, so under odd symmetry 1
// and 3 are partners and 2 has none.
const Anchors symmetric { { -1.0, -1.0 }, { -0.5, -0.6 }, { 0.0, 0.0 }, { 0.5, 0.6 }, { 1.0, 1.0 } };

using SplineModeKeys = SplineModeRig;

// One row of the selection-key table: the key to press, the anchors selected first, whether the
// mode should consume the key, the anchor count and whether a selection remains afterwards, and
// the single expected history name.
struct KeyCase
{
    const char* name;
    int keyCode;
    juce::ModifierKeys mods;
    std::vector<int> selection; // Ctrl-clicked first
    bool consumed;
    size_t anchorsAfter;
    bool selectionAfter;
    const char* recorded; // or null
    friend std::ostream& operator<< (std::ostream& os, const KeyCase& c) { return os << c.name; }
};

class SplineModeSelectionKeys : public SplineModeRig, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P (SplineModeSelectionKeys, EscapeClearsAndDeleteRemovesTheSelection)
{
    const auto& row = GetParam();
    start (five);
    // Each click holds Ctrl, so the indices add up to one selection instead of replacing it.
    for (const int index : row.selection)
        mouse::click (mode, pixelOfAnchor (index), ctrl);
    mode.setSelection (mode.getSelectedAnchors(), -1); // so that no arrow step can take the key

    EXPECT_EQ (pressKey (mode, row.keyCode, row.mods), row.consumed);
    EXPECT_EQ (mode.getAnchors().size(), row.anchorsAfter);
    EXPECT_EQ (! mode.getSelectedAnchors().empty(), row.selectionAfter);
    // A null recorded name means the history must stay empty.
    EXPECT_EQ (history(), row.recorded != nullptr ? juce::StringArray (row.recorded) : juce::StringArray());
}

// Shift-Escape and Ctrl-Delete are left unconsumed with the selection kept, and deleting four of
// five anchors would leave one, so that key is consumed but removes and records nothing.
INSTANTIATE_TEST_SUITE_P (
    Table,
    SplineModeSelectionKeys,
    ::testing::Values (KeyCase { "escapeWithNothingSelected", juce::KeyPress::escapeKey, {}, {}, false, 5, false, nullptr },
                       KeyCase { "escapeClears", juce::KeyPress::escapeKey, {}, { 1, 3 }, true, 5, false, nullptr },
                       KeyCase { "shiftEscapeIsNotOurs", juce::KeyPress::escapeKey, shift, { 1 }, false, 5, true, nullptr },
                       KeyCase { "deleteRemoves", juce::KeyPress::deleteKey, {}, { 1, 3 }, true, 3, false, "Delete Anchors" },
                       KeyCase { "backspaceRemoves", juce::KeyPress::backspaceKey, {}, { 2 }, true, 4, false, "Delete Anchors" },
                       KeyCase { "deleteWithNothingSelected", juce::KeyPress::deleteKey, {}, {}, false, 5, false, nullptr },
                       KeyCase { "ctrlDeleteIsNotOurs", juce::KeyPress::deleteKey, ctrl, { 1 }, false, 5, true, nullptr },
                       KeyCase { "deleteLeavingOneIsRefused", juce::KeyPress::deleteKey, {}, { 0, 1, 2, 3 }, true, 5, true, nullptr }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

// Deleting anchor 3 also takes its partner 1, leaving three; deleting end 0 would also take its
// mirror end 4, leaving one of three, so it is refused with a message although the key is still
// consumed.
TEST_F (SplineModeKeys, DeletingAPairUnderOddSymmetryTakesBothAndRefusesBelowTwo)
{
    start (symmetric, true);
    juce::StringArray messages;
    mode.onMessage = [&] (const juce::String& m)
    { messages.add (m); };

    mouse::click (mode, pixelOfAnchor (3));
    ASSERT_TRUE (pressKey (mode, juce::KeyPress::deleteKey));
    EXPECT_TRUE (samePositions (mode.getAnchors(), { { -1.0, -1.0 }, { 0.0, 0.0 }, { 1.0, 1.0 } }));

    mouse::click (mode, pixelOfAnchor (0));
    ASSERT_TRUE (pressKey (mode, juce::KeyPress::deleteKey));
    EXPECT_EQ (mode.getAnchors().size(), 3u);
    EXPECT_EQ (messages, juce::StringArray ("Cannot delete: minimum 2 control points required"));
}

// Expected offset of the primary anchor: plain arrows step 0.01, Shift steps 0.001, and Ctrl or
// Alt keep the 0.01 step.
struct ArrowCase
{
    const char* name;
    int keyCode;
    juce::ModifierKeys mods;
    double dx, dy;
    friend std::ostream& operator<< (std::ostream& os, const ArrowCase& c) { return os << c.name; }
};

class SplineModeArrows : public SplineModeRig, public ::testing::WithParamInterface<ArrowCase>
{
};

TEST_P (SplineModeArrows, MoveThePrimaryAnchorByOneStep)
{
    const auto& row = GetParam();
    start (five);
    // Anchor 1 is selected too, but only the last-clicked anchor is expected to move.
    mouse::click (mode, pixelOfAnchor (1), ctrl);
    mouse::click (mode, pixelOfAnchor (2), ctrl); // primary

    ASSERT_TRUE (pressKey (mode, row.keyCode, row.mods));

    auto expected = five;
    expected[2].x += row.dx;
    expected[2].y += row.dy;
    // Checked on the model's anchors with a tight tolerance, so the step must reach the model and
    // not just the mode.
    EXPECT_TRUE (samePositions (modelAnchors(), expected, 1e-12)) << "only the primary anchor moves";
}

INSTANTIATE_TEST_SUITE_P (
    Table,
    SplineModeArrows,
    ::testing::Values (ArrowCase { "left", juce::KeyPress::leftKey, {}, -0.01, 0.0 },
                       ArrowCase { "right", juce::KeyPress::rightKey, {}, 0.01, 0.0 },
                       ArrowCase { "up", juce::KeyPress::upKey, {}, 0.0, 0.01 },
                       ArrowCase { "down", juce::KeyPress::downKey, {}, 0.0, -0.01 },
                       ArrowCase { "shiftRight", juce::KeyPress::rightKey, shift, 0.001, 0.0 },
                       ArrowCase { "shiftDown", juce::KeyPress::downKey, shift, 0.0, -0.001 },
                       ArrowCase { "ctrlLeft", juce::KeyPress::leftKey, ctrl, -0.01, 0.0 },
                       ArrowCase { "altUp", juce::KeyPress::upKey, alt, 0.0, 0.01 }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

// Anchor 1 at x -0.005 is closer than one step of 0.01, so a left nudge of anchor 2 from 0.0 stops
// at -0.004, a gap of 0.001 from the neighbour.
TEST_F (SplineModeKeys, ArrowsNeedAPrimaryAndStopShortOfTheNeighbour)
{
    start ({ { -1.0, -1.0 }, { -0.005, 0.0 }, { 0.0, 0.1 }, { 1.0, 1.0 } });
    // With nothing selected the arrow is not consumed, and a letter key never is.
    EXPECT_FALSE (pressKey (mode, juce::KeyPress::leftKey)) << "nothing selected";
    EXPECT_FALSE (pressKey (mode, 'a'));

    mouse::click (mode, pixelOfAnchor (2));
    ASSERT_TRUE (pressKey (mode, juce::KeyPress::leftKey));
    EXPECT_DOUBLE_EQ (modelAnchors()[2].x, -0.004);

    // A nudge does not pin the ends.
    mouse::click (mode, pixelOfAnchor (3));
    // The right end goes from 1.0 to 0.99, one full step of 0.01 away from the edge.
    ASSERT_TRUE (pressKey (mode, juce::KeyPress::leftKey));
    EXPECT_DOUBLE_EQ (modelAnchors()[3].x, 0.99);
}

// Three Shift steps of 0.001 take anchor 2 from 0.0 to 0.003 but record nothing until the burst's
// wait runs out on the message loop; the single Nudge Anchors entry then undoes and redoes all
// three.
TEST_F (SplineModeKeys, ABurstOfNudgesIsOneTransactionThatUndoesThemAll)
{
    start (five);
    mouse::click (mode, pixelOfAnchor (2));

    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE (pressKey (mode, juce::KeyPress::rightKey, shift));
    EXPECT_TRUE (mode.isNudgePending());
    EXPECT_TRUE (history().isEmpty()) << "recorded only when the burst ends";

    ASSERT_TRUE (test_support::runMessageLoopUntil ([this]
                                                    { return ! mode.isNudgePending(); }));
    EXPECT_EQ (history(), juce::StringArray ("Nudge Anchors"));
    EXPECT_NEAR (modelAnchors()[2].x, 0.003, 1e-12);

    undo();
    EXPECT_TRUE (samePositions (modelAnchors(), five));
    redo();
    EXPECT_NEAR (modelAnchors()[2].x, 0.003, 1e-12);
}

// The partner at index 1 moves by the negated step on both axes: anchor 3 goes from (0.5, 0.6) to
// (0.51, 0.61) while anchor 1 goes from (-0.5, -0.6) to (-0.51, -0.61).
TEST_F (SplineModeKeys, UnderOddSymmetryANudgeMovesThePartnerTheOtherWay)
{
    start (symmetric, true);
    mouse::click (mode, pixelOfAnchor (3));

    ASSERT_TRUE (pressKey (mode, juce::KeyPress::rightKey));
    ASSERT_TRUE (pressKey (mode, juce::KeyPress::upKey));

    const auto anchors = modelAnchors();
    EXPECT_NEAR (anchors[3].x, 0.51, 1e-12);
    EXPECT_NEAR (anchors[3].y, 0.61, 1e-12);
    EXPECT_NEAR (anchors[1].x, -0.51, 1e-12);
    EXPECT_NEAR (anchors[1].y, -0.61, 1e-12);

    // The origin without a partner does not move.
    mouse::click (mode, pixelOfAnchor (2));
    ASSERT_TRUE (pressKey (mode, juce::KeyPress::upKey));
    EXPECT_EQ (modelAnchors()[2].y, 0.0);
}

// A key pressed while the mouse still holds an anchor.
struct KeyDuringDragCase
{
    // A key and its modifiers to press mid-drag, and whether the drag runs under odd symmetry.
    const char* name;
    int keyCode;
    juce::ModifierKeys mods;
    bool oddSymmetry;
    friend std::ostream& operator<< (std::ostream& os, const KeyDuringDragCase& c) { return os << c.name; }
};

class SplineModeKeysDuringDrag : public SplineModeRig, public ::testing::WithParamInterface<KeyDuringDragCase>
{
};

// Each key is consumed while anchor 3 is held but changes nothing: the anchor count stays, the
// drag carries on, and the release records one transaction, named Drag Anchors when the partner
// moves with it.
TEST_P (SplineModeKeysDuringDrag, WaitForTheReleaseSoTheDragStaysOneStep)
{
    const auto& row = GetParam();
    const auto& initial = row.oddSymmetry ? symmetric : five;
    start (initial, row.oddSymmetry);

    // The last inner anchor: a removal under the drag would leave its index past the end of the list.
    mouse::press (mode, pixelOfAnchor (3));
    dragTo (pixelOf (0.6, 0.4));
    EXPECT_TRUE (pressKey (mode, row.keyCode, row.mods)) << "swallowed, not passed on to the editor";
    dragTo (pixelOf (0.7, 0.3));
    // The status shows the latest drag position to two decimals, so the key did not end the drag.
    EXPECT_EQ (mode.getStatusText(), "X: 0.70  Y: 0.30");
    mouse::release (mode, pixelOf (0.7, 0.3));
    test_support::runMessageLoop (700); // past the nudge burst's wait

    EXPECT_EQ (mode.getAnchors().size(), initial.size());
    EXPECT_EQ (history(), juce::StringArray (row.oddSymmetry ? "Drag Anchors" : "Drag Anchor"));
    EXPECT_NEAR (modelAnchors()[3].x, 0.7, 1e-9);
    EXPECT_NEAR (modelAnchors()[3].y, 0.3, 1e-9);

    undo();
    EXPECT_TRUE (samePositions (modelAnchors(), initial)) << "one undo goes back to before the drag";
    // A single undo empties the history, so no nudge or deletion was recorded beside the drag.
    EXPECT_FALSE (controller.canUndo());
}

INSTANTIATE_TEST_SUITE_P (
    Keys,
    SplineModeKeysDuringDrag,
    ::testing::Values (KeyDuringDragCase { "delete", juce::KeyPress::deleteKey, {}, false },
                       KeyDuringDragCase { "backspaceUnderOddSymmetry", juce::KeyPress::backspaceKey, {}, true },
                       KeyDuringDragCase { "deleteUnderOddSymmetry", juce::KeyPress::deleteKey, {}, true },
                       KeyDuringDragCase { "left", juce::KeyPress::leftKey, {}, false },
                       KeyDuringDragCase { "shiftUp", juce::KeyPress::upKey, shift, false },
                       KeyDuringDragCase { "escape", juce::KeyPress::escapeKey, {}, false }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

// What may happen while a burst of nudges is pending, before the editor undoes.
struct InterruptionCase
{
    // interrupt gets the rig and the mode and does one thing that should end the pending nudge
    // burst.
    const char* name;
    std::function<void (SplineModeRig&, SplineMode&)> interrupt;
    friend std::ostream& operator<< (std::ostream& os, const InterruptionCase& c) { return os << c.name; }
};

class SplineModeNudgeInterrupted : public SplineModeRig, public ::testing::WithParamInterface<InterruptionCase>
{
};

// A recorded drag moves anchor 1 to y 0.2, then two steps move anchor 2 from 0.0 to 0.02 and stay
// pending; each interruption must file the burst at once on top of the drag, so one undo takes
// back only the nudges and waiting past the burst's wait files nothing more.
TEST_P (SplineModeNudgeInterrupted, ThePendingBurstIsRecordedFirstSoUndoTakesItBack)
{
    start (five);
    dragAnchor (1, -0.5, 0.2);
    mouse::click (mode, pixelOfAnchor (2));
    ASSERT_TRUE (pressKey (mode, juce::KeyPress::rightKey));
    ASSERT_TRUE (pressKey (mode, juce::KeyPress::rightKey));

    GetParam().interrupt (*this, mode);
    EXPECT_FALSE (mode.isNudgePending());
    EXPECT_EQ (history(), juce::StringArray ("Nudge Anchors", "Drag Anchor"));

    undo();
    EXPECT_NEAR (modelAnchors()[2].x, 0.0, 1e-12) << "the nudges are undone";
    EXPECT_NEAR (modelAnchors()[1].y, 0.2, 1e-9) << "the drag before them is not";

    test_support::runMessageLoop (700);
    EXPECT_EQ (history(), juce::StringArray ("Drag Anchor")) << "nothing is filed late";
    redo();
    EXPECT_NEAR (modelAnchors()[2].x, 0.02, 1e-12);
}

// Ctrl+Z is expected to pass through unconsumed and still end the burst before the editor would
// act on it.
INSTANTIATE_TEST_SUITE_P (
    Interruptions,
    SplineModeNudgeInterrupted,
    ::testing::Values (InterruptionCase { "undoKey", [] (SplineModeRig&, SplineMode& m)
                                          { EXPECT_FALSE (pressKey (m, 'z', ctrl)) << "left to the editor's key commands"; } },
                       InterruptionCase { "escapeKey", [] (SplineModeRig&, SplineMode& m)
                                          { EXPECT_TRUE (pressKey (m, juce::KeyPress::escapeKey)); } },
                       InterruptionCase { "mousePress", [] (SplineModeRig&, SplineMode& m)
                                          {
                                              mouse::press (m, { 400.0f, 320.0f });
                                              mouse::release (m, { 400.0f, 320.0f }); } },
                       InterruptionCase { "focusLoss", [] (SplineModeRig&, SplineMode& m)
                                          { m.focusLost (juce::Component::focusChangedByMouseClick); } },
                       InterruptionCase { "deactivation", [] (SplineModeRig&, SplineMode& m)
                                          { m.deactivate(); } }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

// The undo goes straight to the controller, which undoes the drag because the burst was never
// filed; the mode should then drop the burst when the restored anchors reach it, leaving the
// history empty with the drag still redoable.
TEST_F (SplineModeKeys, AnUndoThatBypassesTheModeDropsThePendingBurstInsteadOfFilingItLate)
{
    start (five);
    dragAnchor (1, -0.5, 0.2);
    mouse::click (mode, pixelOfAnchor (2));
    ASSERT_TRUE (pressKey (mode, juce::KeyPress::rightKey));

    undo(); // straight to the controller: the mode hears of it only through the restored anchors
    EXPECT_FALSE (mode.isNudgePending());

    test_support::runMessageLoop (700);
    EXPECT_TRUE (history().isEmpty());
    EXPECT_TRUE (controller.canRedo()) << "the drag can still be redone";
}

} // namespace
