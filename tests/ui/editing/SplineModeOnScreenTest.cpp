#include "editing/SplineModeRig.h"
#include "harness/OnScreen.h"

namespace
{
using namespace ui_test;

/** The mode above an undo button that takes no keyboard focus, as in a host that keeps focus away from the editor. */
struct EditorStandIn : juce::Component
{
    EditorStandIn (SplineMode& modeToShow)
        : mode (modeToShow)
    {
        addAndMakeVisible (mode);
        undoButton.setWantsKeyboardFocus (false);
        addAndMakeVisible (undoButton);
    }

    void resized() override
    {
        mode.setBounds (0, 0, 416, 336);
        undoButton.setBounds (0, 340, 80, 24);
    }

    SplineMode& mode;
    juce::TextButton undoButton { "Undo" };
};

using SplineModeOnScreen = SplineModeRig;

// A real click through the window: the press anywhere records the pending burst before the
// button's click, on release, undoes.
TEST_F (SplineModeOnScreen, AClickOnAnUndoButtonUndoesThePendingBurst)
{
    UI_TEST_REQUIRE_DISPLAY();

    EditorStandIn editor (mode);
    editor.undoButton.onClick = [this]
    { controller.undo(); };
    OnScreen window (editor, { 100, 100, 416, 370 });
    ASSERT_TRUE (mode.isShowing());

    start ({ { -1.0, -1.0 }, { -0.5, -0.3 }, { 0.0, 0.1 }, { 0.5, 0.6 }, { 1.0, 1.0 } });
    dragAnchor (1, -0.5, 0.2);
    mouse::click (mode, pixelOfAnchor (2));
    ASSERT_TRUE (pressKey (mode, juce::KeyPress::rightKey));
    ASSERT_TRUE (mode.isNudgePending());

    auto* peer = window.getWindow().getPeer();
    ASSERT_NE (peer, nullptr);
    const auto at = window.getWindow().getLocalPoint (&editor.undoButton, editor.undoButton.getLocalBounds().getCentre()).toFloat();
    const auto send = [&] (juce::ModifierKeys mods)
    {
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods, juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    };
    send ({});
    send (juce::ModifierKeys::leftButtonModifier);
    send ({});

    ASSERT_TRUE (runUntil ([this]
                           { return ! controller.isRestoring() && controller.canRedo(); }));
    EXPECT_EQ (history(), juce::StringArray ("Drag Anchor"));
    EXPECT_EQ (undoManager.getRedoDescription(), "Nudge Anchors");
    EXPECT_NEAR (modelAnchors()[2].x, 0.0, 1e-12);
    EXPECT_NEAR (modelAnchors()[1].y, 0.2, 1e-9);

    mode.deactivate();
}

} // namespace
