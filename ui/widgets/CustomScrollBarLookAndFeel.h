#pragma once

#include "ui/theme/ScrollBarStyle.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui_core
{

/** Draws scroll bars as a flat track with a rounded thumb, coloured per pointer state. Message thread. */
class CustomScrollBarLookAndFeel : public juce::LookAndFeel_V4
{
public:
    using Style = ScrollBarStyle;

    CustomScrollBarLookAndFeel() = default;

    /** Takes a copy of the style; bars pick it up when they next paint. */
    void setStyle (const Style& newStyle) { style = newStyle; }
    const Style& getStyle() const noexcept { return style; }

    void drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height, bool isVertical, int thumbStart, int thumbSize, bool isMouseOver, bool isMouseDown) override;

    /** The style's width, truncated. */
    int getDefaultScrollbarWidth() override;

private:
    Style style;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomScrollBarLookAndFeel)
};

} // namespace ui_core
