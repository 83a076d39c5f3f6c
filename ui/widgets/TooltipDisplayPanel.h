#pragma once

#include "ui/widgets/ScreenPointer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ui_core
{

/**
    A one-line strip that shows, every 100 ms, its provider's text or else the tooltip of whatever
    lies under the pointer inside its root component. Takes no clicks. Message thread.
*/
class TooltipDisplayPanel : public juce::Component, private juce::Timer
{
public:
    struct Style
    {
        juce::Colour backgroundColour { 0xff1a1a1a };
        juce::Colour textColour { 0xff888888 };
        juce::Font font { 14.0f };
        int padding = 16;

        bool operator== (const Style&) const = default;
    };

    static constexpr int pollIntervalMs = 100;

    /** Starts polling. */
    TooltipDisplayPanel();
    ~TooltipDisplayPanel() override;

    /** Takes a copy of the style and repaints. */
    void setStyle (const Style& newStyle);
    const Style& getStyle() const noexcept { return style; }

    /** Text that takes precedence over the hovered component's tooltip while it is not empty. */
    void setTextProvider (std::function<juce::String()> provider);

    /** The component searched for the hovered tooltip; not owned, must outlive this panel or be reset. */
    void setRootComponent (juce::Component* root);

    /** Where the pointer is; the desktop's by default. */
    void setPointerSource (ScreenPointerSource source);

    const juce::String& getText() const noexcept { return currentText; }

    /** One poll: takes the text now (the timer does this every pollIntervalMs). */
    void refresh();

    void paint (juce::Graphics& g) override;

private:
    void timerCallback() override;
    juce::String hoveredTooltip() const;

    std::function<juce::String()> textProvider;
    juce::Component::SafePointer<juce::Component> rootComponent;
    ScreenPointerSource pointerSource { desktopPointerPosition };
    juce::String currentText;
    Style style;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TooltipDisplayPanel)
};

} // namespace ui_core
