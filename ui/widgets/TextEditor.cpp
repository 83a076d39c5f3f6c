/*
 * Styles a framework text editor from a TextEditorStyle record and catches plain Return and Escape
 * to run their callbacks. applyStyle pushes the font, justification, colours, line mode, read-only
 * state and indents into the framework editor. The constructor runs it once with the default
 * record, because setStyle skips equal records.
 */
#include "ui/widgets/TextEditor.h"

#include "ui/theme/ColourRules.h"

namespace ui_core
{
namespace
{
    // Only Shift, Ctrl and Alt are checked, so any other modifier still lets the key count as
    // plain.
    bool hasNoModifier (const juce::KeyPress& key)
    {
        const auto mods = key.getModifiers();
        return ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown();
    }
} // namespace

TextEditor::TextEditor (const juce::String& name)
    : juce::TextEditor (name)
{
    applyStyle();
}

void TextEditor::setStyle (const Style& newStyle)
{
    if (newStyle == style)
        return;

    style = newStyle;
    applyStyle();
}

void TextEditor::applyStyle()
{
    setFont (style.font);
    setCaretVisible (true);

    // Justification and indents are set only when they differ from the editor's current values.
    if (style.justification != getJustificationType())
        setJustification (style.justification);

    setColour (textColourId, style.textColour);
    setColour (backgroundColourId, withOpacity (style.backgroundColour, style.backgroundOpacity));
    setColour (highlightColourId, withOpacity (style.highlightColour, style.highlightOpacity));
    setColour (outlineColourId, withOpacity (style.outlineColour, style.outlineOpacity));
    setColour (focusedOutlineColourId, withOpacity (style.focusedOutlineColour, style.focusedOutlineOpacity));
    setColour (shadowColourId, withOpacity (style.shadowColour, style.shadowOpacity));

    // Word wrap follows the multi-line flag.
    setMultiLine (style.multiLine, style.multiLine);
    setReadOnly (style.readOnly);

    if (style.leftIndent != getLeftIndent() || style.topIndent != getTopIndent())
        setIndents (style.leftIndent, style.topIndent);

    repaint();
}

bool TextEditor::keyPressed (const juce::KeyPress& key)
{
    // Handled here and consumed: the framework would post its own message and run the callback again.
    if (hasNoModifier (key))
    {
        if (key.getKeyCode() == juce::KeyPress::returnKey && onReturnKey != nullptr)
        {
            onReturnKey();
            return true;
        }

        if (key.getKeyCode() == juce::KeyPress::escapeKey && onEscapeKey != nullptr)
        {
            onEscapeKey();
            return true;
        }
    }

    // Also reached by Return or Escape when their callback is not set.
    return juce::TextEditor::keyPressed (key);
}

void TextEditor::addPopupMenuItems (juce::PopupMenu& menuToAddTo, const juce::MouseEvent* mouseClickEvent)
{
    juce::TextEditor::addPopupMenuItems (menuToAddTo, mouseClickEvent);
    // Set after the framework has added its items. The look is a member, so it exists for as long
    // as this editor.
    menuToAddTo.setLookAndFeel (&contextMenuLookAndFeel);
}

} // namespace ui_core
