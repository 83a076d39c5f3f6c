/*
 * Lays out an owned row of child components. addItem, setStyle and every resize all run
 * updateLayout, which measures the visible items, splits the room the fixed items leave among the
 * flexible ones, and centres the row between the horizontal paddings. paint draws the panel shape
 * beneath the items: shadow, then fill, then an optional border.
 */
#include "ui/widgets/HorizontalStrip.h"

#include "ui/widgets/PanelOutline.h"

namespace ui_panels
{

HorizontalStrip::~HorizontalStrip()
{
    // The items go in reverse order, each after it has left the strip.
    while (! items.empty())
    {
        removeChildComponent (items.back().component.get());
        items.pop_back();
    }
}

void HorizontalStrip::setStyle (const Style& newStyle)
{
    if (newStyle == style)
        return;

    style = newStyle;
    updateLayout();
    repaint();
}

void HorizontalStrip::addItem (std::unique_ptr<juce::Component> item, bool flexible)
{
    if (item == nullptr)
        return;

    addAndMakeVisible (*item);
    items.push_back ({ std::move (item), flexible });
    updateLayout();
}

void HorizontalStrip::resized()
{
    updateLayout();
}

void HorizontalStrip::updateLayout()
{
    std::vector<const Item*> shown;
    for (const auto& item : items)
        if (item.component->isVisible())
            shown.push_back (&item);

    if (shown.empty())
        return;

    int available = juce::jmax (0, getWidth() - 2 * style.paddingX);
    int fixedTotal = 0;
    int flexibleCount = 0;
    for (const auto* item : shown)
    {
        if (item->flexible)
            ++flexibleCount;
        else
            fixedTotal += item->component->getWidth() > 0 ? item->component->getWidth() : defaultItemWidth;
    }

    const int gaps = (static_cast<int> (shown.size()) - 1) * style.spacing;
    int flexibleWidth = 0;
    if (flexibleCount > 0)
    {
        // Flexible items share what the fixed items and gaps leave, and subtracting their total
        // lets the centring below treat them as fixed. Example: inner width 376, two fixed items
        // of 100, one flexible item, spacing 16: the flexible one gets 376-200-32 = 144, available
        // drops to 232, and x starts right at the padding.
        flexibleWidth = (available - fixedTotal - gaps) / flexibleCount;
        available -= flexibleCount * flexibleWidth;
    }

    const int height = juce::jmax (0, getHeight() - 2 * style.paddingY);
    int x = style.paddingX + (available - fixedTotal - gaps) / 2;
    for (const auto* item : shown)
    {
        auto& c = *item->component;
        int width = item->flexible ? flexibleWidth : c.getWidth();
        if (! item->flexible && width <= 0)
            width = defaultItemWidth;

        // A row too narrow for its fixed items gives flexible ones a negative share, which is
        // clamped to 0 here.
        width = juce::jmax (0, width);
        c.setBounds (x, style.paddingY, width, height);
        x += width + style.spacing;
    }
}

void HorizontalStrip::paint (juce::Graphics& g)
{
    const auto outline = roundedOutline (getLocalBounds().toFloat(), style.cornerRadius);
    shadow.draw (g, outline, style.shadowOpacity, style.shadowRadius, style.shadowOffsetY);
    fillOutline (g, outline, style.backgroundColour, style.backgroundOpacity);
    // Drawn after the shadow and fill so the border sits on top; at zero opacity it is skipped.
    if (style.borderOpacity > 0.0f)
        strokeOutline (g, outline, style.borderColour, style.borderOpacity, style.borderThickness);
}

} // namespace ui_panels
