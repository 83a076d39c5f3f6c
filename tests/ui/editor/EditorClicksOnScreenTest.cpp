/*
 * For each listed control, checks that a click delivered through the window's peer leaves the
 * keyboard focus with the current mode's focus target and leaves the mode as it was. Each case
 * first clicks the mode's own switch, then waits until the coordinator reports that mode and its
 * focus target holds the keys. It then clicks the control and dismisses any menu that opened
 * before checking focus and mode again. Going through the peer lets the framework move the focus
 * on the press, as a real pointer would.
 */
#include "ui/editor/PluginProcessorEditor.h"

#include "harness/ComponentSearch.h"
#include "harness/OnScreen.h"
#include "support/TemporaryPresetFolders.h"

#include <gtest/gtest.h>

// Clicks delivered through the window as the pointer delivers them (the framework moves the
// keyboard focus on a press), in a window that has the focus: under Xvfb (CTest label "display").
namespace
{
using namespace ui_test;
using transfer_function_editor::EditingMode;

/** The button with this name (or, for the switches, this text) anywhere below root. */
juce::Button* findButton (juce::Component& root, const juce::String& name)
{
    // Matches either the component name or the button text, and the first hit in findAll's order
    // wins; switches such as "DC Block" are found by their text.
    for (auto* button : findAll<juce::Button> (root))
        if (button->getName() == name || button->getButtonText() == name)
            return button;
    return nullptr;
}

/** A press and release at the centre of target, through the window's peer. */
void clickThroughWindow (juce::Component& target)
{
    auto* peer = target.getPeer();
    // A fatal assertion here returns only from this helper, not from the calling test, which then
    // goes on.
    ASSERT_NE (peer, nullptr);
    // The peer takes positions relative to its own top-level component, so the target's centre is
    // converted into that component's coordinates.
    const auto at = peer->getComponent().getLocalPoint (&target, target.getLocalBounds().getCentre()).toFloat();
    // A move with no buttons so the pointer enters, then a press with the left button held, then a
    // release, all at one position.
    for (const auto mods : { juce::ModifierKeys(), juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::ModifierKeys() })
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods, juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
}

/** A mode, and a button clicked while it is current (one that leaves the mode as it is). */
struct ClickInMode
{
    const char* name;
    EditingMode mode;
    // The switch clicked to enter the mode.
    const char* modeButton;
    // The control clicked while in the mode; when it equals modeButton, the mode's own switch is
    // clicked a second time.
    const char* button;
};

class EditorClicksOnScreen : public ::testing::TestWithParam<ClickInMode>
{
};

TEST_P (EditorClicksOnScreen, TheCurrentModeKeepsTheKeys)
{
    UI_TEST_REQUIRE_DISPLAY();
    test_support::TemporaryPresetFolders presetFolders;
    PluginAudioProcessor processor (presetFolders.locations());
    PluginProcessorEditor editor (processor);
    OnScreen window (editor, { 100, 100, 518, 647 });
    ASSERT_TRUE (runUntil ([&]
                           { return editor.getPeer() != nullptr && editor.getPeer()->isFocused(); }))
        << "the window manager never focused the window";

    auto* panel = findFirst<transfer_function_editor::TransferFunctionPanel> (editor);
    ASSERT_NE (panel, nullptr);
    auto& coordinator = panel->getCoordinator();
    // Enters the mode by a real click rather than setEditingMode, so the focus moves as a user's
    // switch press would move it.
    clickThroughWindow (*findButton (editor, GetParam().modeButton));
    ASSERT_TRUE (runUntil ([&]
                           { return coordinator.getEditingMode() == GetParam().mode; }));
    auto* keys = coordinator.getMode (GetParam().mode)->getKeyboardFocusTarget();
    ASSERT_NE (keys, nullptr);
    ASSERT_TRUE (runUntil ([&]
                           { return keys->hasKeyboardFocus (false); }))
        << "the switch gives the mode the keys";

    auto* button = findButton (editor, GetParam().button);
    ASSERT_NE (button, nullptr) << GetParam().button;
    ASSERT_TRUE (button->isShowing() && button->isEnabled()) << GetParam().button;
    clickThroughWindow (*button);
    // Not asserted, because only some controls open a menu: this waits at most 300 ms and moves on
    // either way.
    runUntil ([]
              { return findOpenPopupMenu() != nullptr; },
              300);
    // Closes any menu that opened and waits until none remains, so the focus check sees the state
    // after the menu has gone.
    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE (runUntil ([]
                           { return findOpenPopupMenu() == nullptr; }));

    EXPECT_TRUE (keys->hasKeyboardFocus (false)) << "the keys went to " << (juce::Component::getCurrentlyFocusedComponent() != nullptr ? juce::Component::getCurrentlyFocusedComponent()->getName() : juce::String ("nothing"));
    EXPECT_EQ (coordinator.getEditingMode(), GetParam().mode);
}

// The lambda below turns each case's name into the test's suffix; gtest needs these suffixes to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P (
    Buttons,
    EditorClicksOnScreen,
    ::testing::Values (ClickInMode { "SplineButtonInSpline", EditingMode::Spline, "splineEditor", "splineEditor" },
                       ClickInMode { "SnapInSpline", EditingMode::Spline, "splineEditor", "snap" },
                       ClickInMode { "GridSizeInSpline", EditingMode::Spline, "splineEditor", "grid_size" },
                       ClickInMode { "OddSymmetryInSpline", EditingMode::Spline, "splineEditor", "oddSymmetry" },
                       ClickInMode { "DcBlockInSpline", EditingMode::Spline, "splineEditor", "DC Block" },
                       ClickInMode { "SoftClipInSpline", EditingMode::Spline, "splineEditor", "Soft Clip" },
                       ClickInMode { "EquationButtonInEquation", EditingMode::Equation, "equationEditor", "equationEditor" },
                       ClickInMode { "NormalizationInEquation", EditingMode::Equation, "equationEditor", "normalization" },
                       ClickInMode { "MagicCommandsInEquation", EditingMode::Equation, "equationEditor", "magic_commands" },
                       ClickInMode { "PresetMenuInEquation", EditingMode::Equation, "equationEditor", "presetButton" },
                       ClickInMode { "NextPresetInEquation", EditingMode::Equation, "equationEditor", "next preset" },
                       ClickInMode { "LogoInEquation", EditingMode::Equation, "equationEditor", "logo" }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

} // namespace
