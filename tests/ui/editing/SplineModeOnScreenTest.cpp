#include "editing/SplineModeRig.h"
#include "editing/UndoButtonStandIn.h"
#include "harness/OnScreen.h"

namespace
{
using namespace ui_test;

using SplineModeOnScreen = SplineModeRig;

// A real click through the window: the press anywhere records the pending burst before the
// button's click, on release, undoes.
TEST_F (SplineModeOnScreen, AClickOnAnUndoButtonUndoesThePendingBurst)
{
    UI_TEST_REQUIRE_DISPLAY();

    UndoButtonStandIn editor (mode, { 416, 336 });
    editor.undoButton.onClick = [this]
    { controller.undo(); };
    OnScreen window (editor, { 100, 100, 416, 364 });
    ASSERT_TRUE (mode.isShowing());

    // Keyboard only: a pointer over an anchor would ask for JUCE's dragging-hand cursor, whose
    // built-in image trips the undefined-behaviour sanitizer in JUCE's GIF decoder.
    start ({ { -1.0, -1.0 }, { -0.5, -0.3 }, { 0.0, 0.1 }, { 0.5, 0.6 }, { 1.0, 1.0 } });
    mode.setSelection ({ 1 }, 1);
    ASSERT_TRUE (pressKey (mode, juce::KeyPress::upKey));
    mode.timerCallback(); // the first burst ends
    mode.setSelection ({ 2 }, 2);
    ASSERT_TRUE (pressKey (mode, juce::KeyPress::rightKey));
    ASSERT_TRUE (mode.isNudgePending());

    auto* peer = window.getWindow().getPeer();
    ASSERT_NE (peer, nullptr);
    editor.clickUndoThrough (*peer);

    ASSERT_TRUE (runUntil ([this]
                           { return ! controller.isRestoring() && controller.canRedo(); }));
    EXPECT_EQ (history(), juce::StringArray ("Nudge Anchors"));
    EXPECT_EQ (undoManager.getRedoDescription(), "Nudge Anchors");
    EXPECT_NEAR (modelAnchors()[2].x, 0.0, 1e-12) << "the pending burst is undone";
    EXPECT_NEAR (modelAnchors()[1].y, -0.29, 1e-12) << "the burst before it is not";

    mode.deactivate();
}

} // namespace
