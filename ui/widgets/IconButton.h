#pragma once

#include "ui/theme/IconButtonStyle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace ui_core
{

/** A button that draws an SVG icon tinted per state (normal, hover, pressed, disabled, toggled). Message thread. */
class IconButton : public juce::Button
{
public:
    using Style = IconButtonStyle;

    explicit IconButton (const juce::String& name);
    ~IconButton() override;

    /** Replaces the icon; text that does not parse leaves the button without one. */
    void setIcon (const char* svgText);

    /** Takes a copy of the style; an equal style changes nothing. */
    void setStyle (const Style& newStyle);
    const Style& getStyle() const noexcept { return style; }

    void paintButton (juce::Graphics& g, bool isMouseOver, bool isDown) override;
    void resized() override;

private:
    void rebuildTintedIcons();
    void layoutIcons();
    const juce::Drawable* iconForState (bool isMouseOver, bool isDown) const;

    Style style;
    std::unique_ptr<juce::Drawable> source;
    std::unique_ptr<juce::Drawable> normal, hover, pressed, disabled, toggled;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IconButton)
};

} // namespace ui_core
