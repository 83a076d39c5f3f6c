#pragma once

#include "ui/theme/TextEditorStyle.h"
#include "ui/widgets/MenuOwningLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui_core
{

/**
    A framework text editor styled from a record. Return and Escape without Shift, Ctrl or Alt run
    onReturnKey and onEscapeKey once, directly, and are consumed; every other key, and either key
    without its callback, gets the framework's own handling. Message thread.
*/
class TextEditor : public juce::TextEditor
{
public:
    using Style = TextEditorStyle;

    explicit TextEditor (const juce::String& name = {});

    /** Takes a copy of the style and applies it; an equal style changes nothing. */
    void setStyle (const Style& newStyle);
    const Style& getStyle() const noexcept { return style; }

    bool keyPressed (const juce::KeyPress& key) override;

    /** The framework's items; the menu is drawn with a look of this editor's own, so it closes with it. */
    void addPopupMenuItems (juce::PopupMenu& menuToAddTo, const juce::MouseEvent* mouseClickEvent) override;

private:
    void applyStyle();

    Style style;
    MenuOwningLookAndFeel contextMenuLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextEditor)
};

} // namespace ui_core
