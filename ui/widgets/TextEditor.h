#pragma once

#include "ui/theme/TextEditorStyle.h"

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

private:
    void applyStyle();

    Style style;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextEditor)
};

} // namespace ui_core
