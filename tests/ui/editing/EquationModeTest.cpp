/*
 * Tests EquationMode on an EditorFixture. The mode is sized like the panel's 514 x 28 strip, and
 * its showError hook collects messages in shownErrors instead of showing them. enter activates the
 * mode from a controller snapshot. pressReturn sends Return, with optional modifiers, to the
 * mode's text editor and reports whether the key was handled. The cases cover the default text,
 * applying on a plain Return as one undo step, rejected input, modified Returns that do nothing,
 * and the input's inset at several widths.
 */
#include "ui/editing/EquationMode.h"

#include "editing/ModeSwitcher.h"
#include "harness/EditorFixture.h"
#include "harness/MouseEvents.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{
using namespace ui_test;

class EquationModeTest : public EditorFixture
{
protected:
    EquationModeTest()
    {
        mode.setSize (514, 28);
        mode.showError = [this] (const juce::String& message)
        { shownErrors.add (message); };
    }

    void enter() { mode.activate (controller.captureSnapshot()); }

    bool pressReturn (juce::ModifierKeys mods = {})
    {
        // Returns whether the editor handled the key; the tests expect a plain Return to be
        // handled even when the text is rejected.
        return pressKey (mode.getEditor(), juce::KeyPress::returnKey, mods);
    }

    EquationMode mode { controller };
    juce::StringArray shownErrors;
};

TEST_F (EquationModeTest, TheFirstEntryShowsTheDefaultExpressionAndALaterOneKeepsTheText)
{
    EXPECT_TRUE (mode.getEditor().isEmpty());
    enter();
    // The first activation fills the empty editor with the default expression; later activations
    // leave the user's text alone.
    EXPECT_EQ (mode.getEditor().getText(), "tanh(2x)");
    EXPECT_TRUE (mode.getEditor().isEnabled());
    EXPECT_EQ (model().getRenderMode(), dsp_core::LayeredTransferFunction::RenderMode::Base);

    mode.getEditor().setText ("x ; 1/n", false);
    mode.deactivate();
    // Deactivating disables the editor but keeps its text.
    EXPECT_FALSE (mode.getEditor().isEnabled());

    enter();
    EXPECT_EQ (mode.getEditor().getText(), "x ; 1/n");
}

TEST_F (EquationModeTest, ReturnAppliesTheTextAsOneUndoStep)
{
    enter();
    mode.getEditor().setText ("tanh(3x)", false);
    // Index 12288 is sampled before and after to show that the applied expression changed the base
    // table.
    const auto before = model().getBaseLayerValue (12288);

    EXPECT_TRUE (pressReturn());
    EXPECT_EQ (undoNames (undoManager), juce::StringArray ({ "Apply Unified Expression" }));
    EXPECT_NE (model().getBaseLayerValue (12288), before);
    EXPECT_TRUE (shownErrors.isEmpty());

    EXPECT_TRUE (pressReturn());
    // Applying text whose curve equals the current one leaves the undo list at its single step.
    EXPECT_EQ (undoNames (undoManager).size(), 1) << "the same curve again records nothing";
}

struct InvalidCase
{
    // text is what gets typed; message is expected both through showError and as the editor's
    // tooltip. Whitespace alone counts as empty.
    const char* name;
    const char* text;
    const char* message;
};

std::ostream& operator<< (std::ostream& os, const InvalidCase& c) { return os << c.name; }

class EquationModeInvalid : public EquationModeTest, public ::testing::WithParamInterface<InvalidCase>
{
};

TEST_P (EquationModeInvalid, ShowsTheMessageAsAnAlertAndATooltipAndChangesNothing)
{
    const auto& c = GetParam();
    enter();
    mode.getEditor().setText (c.text, false);
    const auto version = model().getVersion();

    EXPECT_TRUE (pressReturn());
    EXPECT_EQ (shownErrors, juce::StringArray ({ c.message }));
    EXPECT_EQ (mode.getEditor().getTooltip(), c.message);
    // An unchanged model version shows that a rejected expression writes nothing.
    EXPECT_EQ (model().getVersion(), version);
    EXPECT_TRUE (undoNames (undoManager).isEmpty());

    // The tooltip keeps the error until an expression applies.
    mode.getEditor().setText ("x", false);
    EXPECT_TRUE (pressReturn());
    EXPECT_EQ (mode.getEditor().getTooltip(), "");
    // The valid "x" clears the tooltip without calling showError, so the list still holds only the
    // first message.
    EXPECT_EQ (shownErrors.size(), 1);
}

INSTANTIATE_TEST_SUITE_P (
    Editing,
    EquationModeInvalid,
    ::testing::Values (InvalidCase { "empty", "", "Expression cannot be empty" },
                       InvalidCase { "whiteSpace", "   ", "Expression cannot be empty" },
                       InvalidCase { "unbalanced", "tanh(2x", "Invalid base expression: tanh(2x" },
                       InvalidCase { "harmonicWithPi", "pi/n", "Invalid harmonic expression: pi/n" }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

struct ModifierCase
{
    const char* name;
    juce::ModifierKeys mods;
};

std::ostream& operator<< (std::ostream& os, const ModifierCase& c) { return os << c.name; }

class EquationModeModifiedReturn : public EquationModeTest, public ::testing::WithParamInterface<ModifierCase>
{
};

TEST_P (EquationModeModifiedReturn, DoesNotApply)
{
    enter();
    mode.getEditor().setText ("tanh(3x)", false);
    // The handled flag is not checked; the test asserts only that nothing applies and no error is
    // shown.
    pressReturn (GetParam().mods);
    EXPECT_TRUE (undoNames (undoManager).isEmpty());
    EXPECT_TRUE (shownErrors.isEmpty());
}

INSTANTIATE_TEST_SUITE_P (
    Editing,
    EquationModeModifiedReturn,
    ::testing::Values (ModifierCase { "shift", juce::ModifierKeys::shiftModifier },
                       ModifierCase { "ctrl", juce::ModifierKeys::ctrlModifier },
                       ModifierCase { "alt", juce::ModifierKeys::altModifier }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

struct WidthCase
{
    const char* name;
    int modeWidth;
    juce::Rectangle<int> input;
};

std::ostream& operator<< (std::ostream& os, const WidthCase& c) { return os << c.name; }

class EquationModeLayout : public EquationModeTest, public ::testing::WithParamInterface<WidthCase>
{
};

TEST_P (EquationModeLayout, InsetsTheInputFourPixelsEachSide)
{
    mode.setSize (GetParam().modeWidth, 28);
    // The input is inset by 4 px on each side, with its width clamped at 0: a width of 514 gives
    // 506, 9 gives 1, and 8 or 0 give 0.
    EXPECT_EQ (mode.getEditor().getBounds(), GetParam().input);
}

INSTANTIATE_TEST_SUITE_P (
    Editing,
    EquationModeLayout,
    ::testing::Values (WidthCase { "panelWidth", 514, { 4, 0, 506, 28 } },
                       WidthCase { "nine", 9, { 4, 0, 1, 28 } },
                       WidthCase { "eight", 8, { 4, 0, 0, 28 } },
                       WidthCase { "none", 0, { 4, 0, 0, 28 } }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

} // namespace
