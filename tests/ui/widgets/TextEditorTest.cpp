/*
 * Tests ui_core::TextEditor's Return and Escape callbacks, its focus-loss callback and how its
 * Style maps onto the framework editor's settings. A key may run its callback directly inside
 * keyPressed or later through a notification the framework posts, so each key test counts calls
 * before and after deliverPostedMessages drains the queue. Without callbacks, ours must produce
 * the same listener notifications as a plain juce::TextEditor. The style tests read back the font,
 * indents, modes and colour ids, and check that the default style is already in place after
 * construction.
 */
#include "ui/widgets/TextEditor.h"
#include "ui/theme/StyleBuilders.h"

#include "harness/MouseEvents.h"
#include "harness/RepaintCounter.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
using namespace ui_test;

const auto none = juce::ModifierKeys();
const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
const auto alt = juce::ModifierKeys (juce::ModifierKeys::altModifier);

/** Delivers the messages already posted: the framework's return, escape and focus-loss notifications. */
void deliverPostedMessages()
{
    // With true, dispatchNextMessageOnSystemQueue returns false once nothing is pending, so the
    // loop runs until the queue is empty.
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

struct KeyCase
{
    const char* name;
    int keyCode;
    juce::ModifierKeys mods;
    bool consumed;
    int callsAtOnce; // run directly, inside keyPressed
    int callsInTotal; // after the framework's posted messages
};

class TextEditorKeys : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P (TextEditorKeys, ReturnAndEscapeRunTheirCallbackOnce)
{
    const auto& c = GetParam();
    ui_core::TextEditor editor ("TextEditor");
    editor.setText ("tanh(2x)", false);
    int returns = 0, escapes = 0;
    editor.onReturnKey = [&]
    { ++returns; };
    editor.onEscapeKey = [&]
    { ++escapes; };
    // Binds to the counter for the key being pressed; the table only holds Return and Escape, so
    // every other key falls to escapes.
    auto& calls = c.keyCode == juce::KeyPress::returnKey ? returns : escapes;

    // Checking before and after the drain separates a direct run from one caused by a posted
    // notification. Plain Escape must count 1 at once and still 1 afterwards, so the framework's
    // later notification must not run it again. shiftEscape counts 0 at first, then 1.
    EXPECT_EQ (pressKey (editor, c.keyCode, c.mods), c.consumed);
    EXPECT_EQ (calls, c.callsAtOnce);
    deliverPostedMessages();
    EXPECT_EQ (calls, c.callsInTotal);
    EXPECT_EQ (returns + escapes, c.callsInTotal) << "the other callback never runs";
    // Neither key may edit the text.
    EXPECT_EQ (editor.getText(), "tanh(2x)");
}

// With a modifier the key is the framework's: it ignores Return with one, and answers Escape
// with any by posting its own notification, which runs onEscapeKey later.
INSTANTIATE_TEST_SUITE_P (
    Widgets,
    TextEditorKeys,
    ::testing::Values (KeyCase { "return", juce::KeyPress::returnKey, none, true, 1, 1 },
                       KeyCase { "escape", juce::KeyPress::escapeKey, none, true, 1, 1 },
                       KeyCase { "shiftReturn", juce::KeyPress::returnKey, shift, false, 0, 0 },
                       KeyCase { "ctrlReturn", juce::KeyPress::returnKey, ctrl, false, 0, 0 },
                       KeyCase { "altReturn", juce::KeyPress::returnKey, alt, false, 0, 0 },
                       KeyCase { "shiftEscape", juce::KeyPress::escapeKey, shift, true, 0, 1 },
                       KeyCase { "ctrlEscape", juce::KeyPress::escapeKey, ctrl, true, 0, 1 }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

/** Counts the framework's listener notifications. */
struct Notifications : juce::TextEditor::Listener
{
    // Each notification kind is counted separately, so the two editors can be compared field by
    // field.
    int returns = 0, escapes = 0;
    void textEditorReturnKeyPressed (juce::TextEditor&) override { ++returns; }
    void textEditorEscapeKeyPressed (juce::TextEditor&) override { ++escapes; }
};

TEST (TextEditor, WithoutCallbacksReturnAndEscapeBehaveAsTheFrameworksEditor)
{
    for (const auto key : { juce::KeyPress::returnKey, juce::KeyPress::escapeKey })
    {
        SCOPED_TRACE (key);
        ui_core::TextEditor ours ("ours");
        juce::TextEditor theirs ("theirs");
        Notifications ourNotes, theirNotes;
        ours.addListener (&ourNotes);
        theirs.addListener (&theirNotes);

        // Both editors must agree on whether the key is consumed.
        EXPECT_EQ (pressKey (ours, key), pressKey (theirs, key));
        deliverPostedMessages();
        EXPECT_EQ (ourNotes.returns, theirNotes.returns);
        EXPECT_EQ (ourNotes.escapes, theirNotes.escapes);
        // Exactly one notification arrives per press, so ours neither drops nor doubles the
        // framework's.
        EXPECT_EQ (ourNotes.returns + ourNotes.escapes, 1);
        // The Notifications objects were declared after the editors and are destroyed before them.
        // Removing them first leaves no editor pointing at a destroyed listener.
        ours.removeListener (&ourNotes);
        theirs.removeListener (&theirNotes);
    }
}

TEST (TextEditor, OtherKeysTypeAsUsual)
{
    ui_core::TextEditor editor;
    int returns = 0;
    editor.onReturnKey = [&]
    { ++returns; };

    // Keys other than Return and Escape must reach normal typing, here building "x2", without
    // touching onReturnKey.
    pressKey (editor, 'x', none, 'x');
    pressKey (editor, '2', none, '2');
    EXPECT_EQ (editor.getText(), "x2");
    EXPECT_EQ (returns, 0);
}

TEST (TextEditor, FocusLossRunsItsCallbackOnce)
{
    ui_core::TextEditor editor;
    int losses = 0;
    editor.onFocusLost = [&]
    { ++losses; };

    // focusLost is called directly. Draining posted messages afterwards shows that the direct path
    // and any posted path together run the callback only once.
    editor.focusLost (juce::Component::focusChangedDirectly);
    deliverPostedMessages();
    EXPECT_EQ (losses, 1);
}

TEST (TextEditor, StyleSetsFontColoursIndentsAndModes)
{
    ui_core::TextEditor editor;
    auto style = ui_core::makeTextEditorStyle();
    style.justification = juce::Justification::centred;
    style.leftIndent = 5;
    style.topIndent = 7;
    style.readOnly = true;
    editor.setStyle (style);

    EXPECT_EQ (editor.getFont(), style.font);
    EXPECT_EQ (editor.getJustificationType(), juce::Justification (juce::Justification::centred));
    EXPECT_EQ (editor.getLeftIndent(), 5);
    EXPECT_EQ (editor.getTopIndent(), 7);
    EXPECT_TRUE (editor.isReadOnly());
    // Single-line mode is expected with this style.
    EXPECT_FALSE (editor.isMultiLine());

    // Each colour takes the alpha of its opacity.
    EXPECT_EQ (editor.findColour (juce::TextEditor::textColourId), juce::Colour (0xffdbd7d7));
    EXPECT_EQ (editor.findColour (juce::TextEditor::backgroundColourId), juce::Colour (0x66141414));
    EXPECT_EQ (editor.findColour (juce::TextEditor::highlightColourId), juce::Colour (0x4cff9387));
    EXPECT_EQ (editor.findColour (juce::TextEditor::outlineColourId), juce::Colour (0xb2424140));
    EXPECT_EQ (editor.findColour (juce::TextEditor::focusedOutlineColourId), juce::Colour (0xe6e07f75));
    EXPECT_EQ (editor.findColour (juce::TextEditor::shadowColourId), juce::Colour (0x80141414));
}

TEST (TextEditor, TheDefaultStyleIsInPlaceFromTheStart)
{
    ui_core::TextEditor editor;
    editor.setBounds (0, 0, 200, 28);
    editor.setVisible (true);
    RepaintCounter repaints (editor);
    // An equal style must change nothing, so the values checked below must come from construction
    // alone.
    editor.setStyle (ui_core::TextEditor::Style {});
    EXPECT_EQ (repaints.count(), 0) << "an equal style changes nothing";

    EXPECT_EQ (editor.findColour (juce::TextEditor::backgroundColourId), juce::Colour (0xcc555555));
    EXPECT_EQ (editor.getLeftIndent(), 8);
    EXPECT_EQ (editor.getTopIndent(), 4);
    EXPECT_TRUE (editor.isCaretVisible());
}

} // namespace
