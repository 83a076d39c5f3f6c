#include "ui/editing/EquationMode.h"
#include "ui/editing/HarmonicMode.h"

#include "editing/ModeSwitcher.h"
#include "editing/UndoButtonStandIn.h"
#include "harness/EditorFixture.h"
#include "harness/MouseEvents.h"
#include "harness/OnScreen.h"

#include <gtest/gtest.h>

// Alerts, keyboard focus and the real pointer need a window: these run under Xvfb (CTest label "display").
namespace
{
using namespace ui_test;

// Scans the desktop's top-level components and returns the first alert window found, or null when
// none is open; the first test relies on null to see that the box has gone.
juce::AlertWindow* findAlert()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)))
            return alert;
    return nullptr;
}

class EquationModeOnScreen : public EditorFixture
{
};

TEST_F (EquationModeOnScreen, AnInvalidExpressionOpensAWarningWithoutWaitingForIt)
{
    UI_TEST_REQUIRE_DISPLAY();

    EquationMode mode (controller);
    OnScreen window (mode, { 100, 100, 514, 28 });
    mode.activate (controller.captureSnapshot());
    mode.getEditor().setText ("tanh(2x", false);

    // The key is expected to be consumed and to return at once, so the alert is found afterwards
    // by polling rather than by the call blocking; a rejected expression records nothing.
    EXPECT_TRUE (pressKey (mode.getEditor(), juce::KeyPress::returnKey)) << "Return comes back before the box is answered";
    EXPECT_TRUE (undoNames (undoManager).isEmpty());

    // The alert may already be on the desktop before it is showing, so both are checked on each
    // poll.
    ASSERT_TRUE (runUntil ([]
                           { return findAlert() != nullptr && findAlert()->isShowing(); }));
    auto* alert = findAlert();
    EXPECT_EQ (alert->getName(), "Invalid Expression");
    EXPECT_EQ (alert->getAlertType(), juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ (alert->getNumButtons(), 1);
    EXPECT_EQ (mode.getEditor().getTooltip(), "Invalid base expression: tanh(2x");

    // Dismissing with result 0 closes the box, and the test waits until it has left the desktop.
    alert->exitModalState (0);
    EXPECT_TRUE (runUntil ([]
                           { return findAlert() == nullptr; }));
}

class HarmonicModeOnScreen : public EditorFixture
{
protected:
    // Odd symmetry is turned off before activation, so the snapshot the mode starts from already
    // has it off.
    HarmonicModeOnScreen()
    {
        controller.setOddSymmetryEnabledWithUndo (false, {});
        mode.activate (controller.captureSnapshot());
    }

    // Declared before the mode, so the switcher registers with the controller first and, since
    // members are destroyed in reverse order, unregisters after the mode is gone.
    ModeSwitcher switcher { controller, transfer_function_editor::EditingMode::Harmonic };
    HarmonicMode mode { controller };
};

// The name goes when the pointer leaves, whether the window hears an exit or not.
TEST_F (HarmonicModeOnScreen, TheBalanceDisplayNamesTheSliderUnderThePointer)
{
    UI_TEST_REQUIRE_DISPLAY();

    OnScreen window (mode, { 100, 100, 514, 96 });
    const auto& label = mode.getBalanceDisplay()->getLabel();
    auto& seventh = mode.getSlider (7);
    // Lies above and to the left of the window placed at (100, 100), so moving here takes the
    // pointer out of the window altogether.
    const auto outside = juce::Point<int> (50, 50);

    // From outside the window, so that arriving over the slider is a motion into it.
    ASSERT_TRUE (movePointer (outside));
    EXPECT_TRUE (hoverUntil (seventh, [&]
                             { return label.getText() == "Harmonic 7 Mix"; }));
    EXPECT_TRUE (label.isHighlighted());

    ASSERT_TRUE (movePointer (outside));
    EXPECT_TRUE (runUntil ([&]
                           { return label.getText() == "Harmonic Balance"; }));
    EXPECT_FALSE (label.isHighlighted());
}

// A real click through the window: the press anywhere records the pending wheel burst before the
// button's click, on release, undoes.
TEST_F (HarmonicModeOnScreen, AClickOnAnUndoButtonUndoesThePendingWheelBurst)
{
    UI_TEST_REQUIRE_DISPLAY();

    // The window is 124 high, 28 more than the mode's 96, leaving room for the undo button.
    UndoButtonStandIn editor (mode, { 514, 96 });
    editor.undoButton.onClick = [this]
    { controller.undo(); };
    OnScreen window (editor, { 100, 100, 514, 124 });
    ASSERT_TRUE (mode.isShowing());
    // History is cleared after setup, so the synchronous change to slider 9 below is expected to
    // be the only entry, Apply Harmonics, before the wheel burst.
    undoManager.clearUndoHistory();
    mode.getSlider (9).setValue (0.5, juce::sendNotificationSync);

    auto* peer = window.getWindow().getPeer();
    ASSERT_NE (peer, nullptr);

    // No slider holds the focus, so only the press itself can end the burst.
    juce::Component::unfocusAllComponents();
    ASSERT_TRUE (runUntil ([]
                           { return juce::Component::getCurrentlyFocusedComponent() == nullptr; }));

    auto& third = mode.getSlider (3);
    // The slider's centre in window coordinates, since the peer takes positions relative to its
    // own component.
    const auto overThird = window.getWindow().getLocalPoint (&third, third.getLocalBounds().getCentre()).toFloat();
    const auto before = model().getCoefficient (3);
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.1f;
    // Three wheel events one millisecond apart form a single burst that is expected to stay
    // pending and unrecorded until the click.
    for (int i = 0; i < 3; ++i)
        peer->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, overThird, juce::Time::currentTimeMillis() + i, wheel);
    ASSERT_TRUE (mode.isBurstPending());
    ASSERT_GT (model().getCoefficient (3), before);

    editor.clickUndoThrough (*peer);

    // The restore finishes asynchronously; once it has and redo is available, the burst is the
    // redo entry Adjust Harmonics while slider 9's change stays in the undo history.
    ASSERT_TRUE (runUntil ([this]
                           { return ! controller.isRestoring() && controller.canRedo(); }));
    EXPECT_EQ (undoNames (undoManager), juce::StringArray ("Apply Harmonics"));
    EXPECT_EQ (undoManager.getRedoDescription(), "Adjust Harmonics");
    EXPECT_EQ (model().getCoefficient (3), before) << "the pending burst is undone";
    EXPECT_EQ (model().getCoefficient (9), 0.5) << "the change before it is not";
}

TEST_F (HarmonicModeOnScreen, KeyboardFocusScrollsTheFocusedSliderIntoView)
{
    UI_TEST_REQUIRE_DISPLAY();

    OnScreen window (mode, { 100, 100, 514, 96 });
    auto& viewport = mode.getViewport();
    // A slider counts as in view only when it lies wholly inside the visible span, from the view's
    // x position to that plus the viewport's width.
    const auto inView = [&] (juce::Component& slider)
    {
        const int viewX = viewport.getViewPositionX();
        return slider.getX() >= viewX && slider.getRight() <= viewX + viewport.getWidth();
    };

    // Asked again until the window manager has given the window the focus.
    const auto focus = [] (juce::Component& slider)
    {
        // Grabs the focus again on every poll until it sticks.
        return runUntil ([&]
                         {
                             if (! slider.hasKeyboardFocus (false))
                                 slider.grabKeyboardFocus();
                             return slider.hasKeyboardFocus (false); });
    };

    // Slider 35 starts outside the visible span; focusing it should scroll only until its right
    // edge meets the visible right edge, and focusing slider 0 should scroll back to position 0.
    auto& far = mode.getSlider (35);
    ASSERT_FALSE (inView (far));
    ASSERT_TRUE (focus (far)) << "the window manager never focused the window";
    EXPECT_TRUE (runUntil ([&]
                           { return inView (far); }));
    EXPECT_EQ (far.getRight(), viewport.getViewPositionX() + viewport.getWidth()) << "scrolled just far enough";

    ASSERT_TRUE (focus (mode.getSlider (0)));
    EXPECT_TRUE (runUntil ([&]
                           { return viewport.getViewPositionX() == 0; }));
}

} // namespace
