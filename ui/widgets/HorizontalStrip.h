#pragma once

#include "ui/widgets/PanelShadow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace ui_panels
{

/**
    A rounded row that owns its items and lays the visible ones out left to right, centred, with
    flexible items sharing the room the fixed ones leave. The editor's header and settings strip.
    Message thread.
*/
class HorizontalStrip : public juce::Component
{
public:
    struct Style
    {
        juce::Colour backgroundColour { 0xff000000 };
        float backgroundOpacity = 1.0f;
        juce::Colour borderColour { 0xffffffff };
        float borderOpacity = 0.0f;
        float borderThickness = 1.0f;
        float cornerRadius = 8.0f;
        float shadowOpacity = 0.08f;
        int shadowOffsetY = 1;
        int shadowRadius = 2;
        int spacing = 16;
        int paddingX = 12;
        int paddingY = 0;

        bool operator== (const Style&) const = default;
    };

    /** Fixed items keep their width; one that is 0 wide is given this width. */
    static constexpr int defaultItemWidth = 100;

    HorizontalStrip() = default;
    ~HorizontalStrip() override;

    /** Takes a copy of the style, lays out and repaints; an equal style changes nothing. */
    void setStyle (const Style& newStyle);
    const Style& getStyle() const noexcept { return style; }

    /** Takes ownership, shows the item as a child at the end of the row and lays out again. */
    void addItem (std::unique_ptr<juce::Component> item, bool flexible);

    int getNumItems() const noexcept { return static_cast<int> (items.size()); }

    /** Places the visible items; hidden ones take no room. Runs on every resize. */
    void updateLayout();

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    struct Item
    {
        std::unique_ptr<juce::Component> component;
        bool flexible = false;
    };

    Style style;
    std::vector<Item> items;
    PanelShadow shadow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HorizontalStrip)
};

} // namespace ui_panels
