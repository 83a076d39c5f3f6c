// Keyboard focus in the hosted editor, driven as a person drives it: after every way into a mode
// and after clicks on the window's buttons the keys reach the current mode (the expression field,
// the spline layer) and the editor's own keys. What the keys did is read from the plug-in's state.
// Positions are the editor's own pixels at its initial 518 x 647.
#include "HostedEditorTest.h"
#include "HostedPlugin.h"
#include "support/MessageLoop.h"
#include "support/Xdo.h"

#include <cmath>
#include <vector>

namespace
{

enum Mode
{
    draw = 0,
    harmonic = 1,
    spline = 2,
    equation = 3
};

// The mode buttons, left to right, and the option buttons at the right of the same row.
const juce::Point<int> modeButtons[] { { 95, 68 }, { 23, 68 }, { 59, 68 }, { 131, 68 } }; // by Mode
const juce::Point<int> snapButton { 446, 68 };
const juce::Point<int> gridSizeButton { 472, 68 };
const juce::Point<int> expressionField { 259, 100 };
const juce::Point<int> emptyPlotPoint { 150, 200 }; // in the spline mode, far from the curve y = x
const juce::Point<int> oversamplingChoice { 85, 627 };
const juce::Point<int> dcBlockSwitch { 175, 627 };
const juce::Point<int> helpLine { 259, 600 };

/** The hosted editor, driven with the pointer and the keys; what they did is read from the state. */
class EditorFocusOnScreen : public host_test::HostedEditorTest
{
protected:
    host_test::CurveState state() const { return host_test::curveStateOf (*plugin); }

    /** Clicks where the editor shows something and lets the click arrive. */
    void click (juce::Point<int> editorPoint)
    {
        ASSERT_TRUE (test_support::xdo::click (onScreen (editorPoint)));
        test_support::runMessageLoop (200);
    }

    /** Keys as xdotool names them ("Left", "ctrl+z"), one at a time, each given time to arrive. */
    void keys (const juce::StringArray& chords)
    {
        for (const auto& chord : chords)
        {
            ASSERT_TRUE (test_support::xdo::key (chord)) << chord;
            test_support::runMessageLoop (100);
        }
    }

    void type (const juce::String& text)
    {
        ASSERT_TRUE (test_support::xdo::run ("type --clearmodifiers --delay 30 '" + text + "'"));
        test_support::runMessageLoop (100);
    }

    void switchTo (Mode mode)
    {
        click (modeButtons[mode]);
        ASSERT_TRUE (waitFor ([&]
                              { return state().editingMode == mode; }))
            << "the click on the button of mode " << mode << " switched";
    }

    /** Selects the whole input, types the cube of x and presses Return, wherever the keys go. */
    void typeTheCubeAndReturn()
    {
        keys ({ "ctrl+a" });
        type ("x^3");
        keys ({ "Return" });
    }

    /** Whether the base curve becomes x^3 (its shape: f(0.5) / f(1) = 0.125). */
    bool theCubeIsApplied()
    {
        return waitFor ([this]
                        { return std::abs (state().baseShape() - 0.125) < 1.0e-3; });
    }
};

//==============================================================================
/**
    One way into the equation mode: the mode buttons clicked in order, then keys (undo, redo), then
    a click into the field or none.
*/
struct WayIntoEquation
{
    const char* name;
    std::vector<Mode> clicks;
    juce::StringArray keysAfterwards;
    bool clickIntoField;
};

class TypingAfterASwitchOnScreen : public EditorFocusOnScreen,
                                   public ::testing::WithParamInterface<WayIntoEquation>
{
};

TEST_P (TypingAfterASwitchOnScreen, TheExpressionTypedAndReturnApplyIt)
{
    HOST_TEST_REQUIRE_DISPLAY();

    for (const auto mode : GetParam().clicks)
        switchTo (mode);
    keys (GetParam().keysAfterwards);
    ASSERT_TRUE (waitFor ([&]
                          { return state().editingMode == equation; }))
        << "the way ends in the equation mode";
    if (GetParam().clickIntoField)
        click (expressionField);
    park();

    typeTheCubeAndReturn();

    EXPECT_TRUE (theCubeIsApplied()) << "the typed expression reaches the field and Return applies it: f(0.5) / f(1) = " << state().baseShape();
    EXPECT_EQ (state().editingMode, equation) << "Return does not switch the mode";
}

INSTANTIATE_TEST_SUITE_P (
    Ways,
    TypingAfterASwitchOnScreen,
    ::testing::Values (WayIntoEquation { "FromAFreshWindow", { equation }, {}, false },
                       WayIntoEquation { "FromAFreshWindowClickingTheField", { equation }, {}, true },
                       WayIntoEquation { "AfterClickingTheHarmonicButton", { harmonic, equation }, {}, false },
                       WayIntoEquation { "AfterClickingTheHarmonicButtonClickingTheField", { harmonic, equation }, {}, true },
                       WayIntoEquation { "BackFromDraw", { equation, draw, equation }, {}, false },
                       WayIntoEquation { "BackFromDrawClickingTheField", { equation, draw, equation }, {}, true },
                       WayIntoEquation { "FromSpline", { spline, equation }, {}, false },
                       WayIntoEquation { "FromSplineClickingTheField", { spline, equation }, {}, true },
                       WayIntoEquation { "FromHarmonicAfterDraw", { draw, harmonic, equation }, {}, false },
                       WayIntoEquation { "UndoingTheSwitchToDraw", { equation, draw }, { "ctrl+z" }, false },
                       WayIntoEquation { "RedoingTheSwitch", { equation }, { "ctrl+z", "ctrl+shift+z" }, false }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

//==============================================================================
/** A click on one of the window's controls, with whatever it takes to finish it (a menu choice). */
struct ControlClick
{
    const char* name;
    juce::Point<int> at;
    juce::StringArray keysAfterwards;
};

class SplineKeysAfterAClickOnScreen : public EditorFocusOnScreen,
                                      public ::testing::WithParamInterface<ControlClick>
{
};

// The anchors are selected by adding one with a double click on an empty spot; the pointer never
// rests on an anchor (its dragging-hand cursor trips the sanitizer inside the framework).
TEST_P (SplineKeysAfterAClickOnScreen, ArrowKeysMoveTheSelectedAnchorAndDeleteRemovesIt)
{
    HOST_TEST_REQUIRE_DISPLAY();

    switchTo (spline);
    const auto fitted = state().anchors.size();
    ASSERT_TRUE (test_support::xdo::moveTo (onScreen (emptyPlotPoint)));
    ASSERT_TRUE (test_support::xdo::run ("click --repeat 2 --delay 80 1"));
    park();
    ASSERT_TRUE (waitFor ([&]
                          { return state().anchors.size() > fitted; }))
        << "a double click adds an anchor (with its mirror image under odd symmetry) and selects it";
    const auto added = state().anchors;

    click (GetParam().at);
    keys (GetParam().keysAfterwards);
    park();

    keys ({ "Left" });
    ASSERT_TRUE (waitFor ([&]
                          { return state().anchors != added; }))
        << "Left reaches the spline mode";
    const auto moved = state().anchors;
    ASSERT_EQ (moved.size(), added.size());
    bool movedLeft = false;
    for (size_t i = 0; i < moved.size(); ++i)
        movedLeft = movedLeft || (std::abs (moved[i].x - (added[i].x - 0.01)) < 1.0e-9 && moved[i].y == added[i].y);
    EXPECT_TRUE (movedLeft) << "the selected anchor moves 0.01 to the left";

    keys ({ "Delete" });
    EXPECT_TRUE (waitFor ([&]
                          { return state().anchors.size() < added.size(); }))
        << "Delete reaches the spline mode";
}

INSTANTIATE_TEST_SUITE_P (
    Controls,
    SplineKeysAfterAClickOnScreen,
    ::testing::Values (ControlClick { "GridSizeMenuChoice", gridSizeButton, { "Down", "Return" } },
                       ControlClick { "SnapButton", snapButton, {} },
                       ControlClick { "DcBlockSwitch", dcBlockSwitch, {} },
                       ControlClick { "OversamplingMenuChoice", oversamplingChoice, { "Down", "Return" } }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

//==============================================================================
/** The plug-in's own state bytes with another editing mode, as a host would hand them back. */
juce::MemoryBlock withEditingMode (const juce::MemoryBlock& componentState, Mode mode)
{
    juce::MemoryInputStream input (componentState, false);
    juce::ValueTree trees[3];
    for (auto& tree : trees)
        tree = juce::ValueTree::readFromStream (input);
    trees[2].setProperty ("editingMode", static_cast<int> (mode), nullptr);

    juce::MemoryBlock changed;
    juce::MemoryOutputStream output (changed, false);
    for (const auto& tree : trees)
        tree.writeToStream (output);
    output.writeFromInputStream (input, -1); // the framework's tail
    output.flush();
    return changed;
}

/** A window of the host's own beside the editor, which the user is working in. */
struct OtherWindow : juce::Component
{
    OtherWindow()
    {
        setOpaque (true);
        setBounds (700, 100, 300, 200);
        addToDesktop (0);
        setVisible (true);
    }

    ~OtherWindow() override { removeFromDesktop(); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkblue); }

    bool isActive() const { return getPeer() != nullptr && getPeer()->isFocused(); }
};

class EditorFocusWithAnotherWindowOnScreen : public EditorFocusOnScreen
{
protected:
    /** The user clicks into the other window: it becomes the active one. */
    void activateOtherWindow()
    {
        if (other == nullptr)
            other = std::make_unique<OtherWindow>();

        // Clicked again while the window manager has not yet put the new window on screen.
        ASSERT_TRUE (test_support::repeatUntil ([this]
                                                { return other->isActive(); },
                                                [this]
                                                {
                                                    test_support::xdo::click (other->getScreenBounds().getCentre());
                                                    test_support::runMessageLoop (300);
                                                },
                                                10000));
    }

    /** The host restores the plug-in's state, with the given mode, while the editor is open. */
    void restoreInto (Mode mode)
    {
        host_test::setComponentState (*plugin, withEditingMode (host_test::componentStateOf (*plugin), mode));
        ASSERT_TRUE (waitFor ([&]
                              { return state().editingMode == mode; }));
        test_support::runMessageLoop (300); // the editor follows on the message thread
    }

    void TearDown() override
    {
        other.reset();
        EditorFocusOnScreen::TearDown();
    }

    std::unique_ptr<OtherWindow> other;
};

TEST_F (EditorFocusWithAnotherWindowOnScreen, ARestoreIntoAnyModeTakesNoFocusFromTheActiveWindow)
{
    HOST_TEST_REQUIRE_DISPLAY();

    for (const auto mode : { spline, equation, draw, harmonic })
    {
        activateOtherWindow();
        restoreInto (mode);
        EXPECT_TRUE (other->isActive()) << "the other window stays active through a restore into mode " << mode;
    }
}

TEST_F (EditorFocusWithAnotherWindowOnScreen, AfterARestoreIntoTheEquationModeAClickOnTheWindowGivesTheFieldTheKeys)
{
    HOST_TEST_REQUIRE_DISPLAY();
    activateOtherWindow();
    restoreInto (equation);

    click (helpLine);
    typeTheCubeAndReturn();

    EXPECT_TRUE (theCubeIsApplied()) << "f(0.5) / f(1) = " << state().baseShape();
    EXPECT_EQ (state().editingMode, equation);
}

} // namespace
