#pragma once

#include "ui/theme/PopupMenuStyle.h"
#include "ui/widgets/MenuOwningLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui_core
{

/**
    Gives popup menus their font and colours from a style record; the rest is LookAndFeel_V4's.
    Its menus close when it goes. Message thread.
*/
class ComboBoxPopupLookAndFeel : public MenuOwningLookAndFeel
{
public:
    using Style = PopupMenuStyle;

    /** Applies nothing: the colours follow the first style that differs from the default. */
    ComboBoxPopupLookAndFeel() = default;

    /** Takes a copy of the style and sets the menu colours; an equal style changes nothing. */
    void setStyle (const Style& newStyle);
    const Style& getStyle() const noexcept { return style; }

    juce::Font getPopupMenuFont() override;

private:
    Style style;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComboBoxPopupLookAndFeel)
};

} // namespace ui_core
