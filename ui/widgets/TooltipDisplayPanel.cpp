/*
 * Shows one line of text in a strip that polls on a timer. The text comes from the provider when
 * it returns any, and otherwise from the tooltip under the pointer inside the root component. Each
 * tick repaints only when the text has changed. The pointer source is replaceable, so the lookup
 * does not need a real display.
 */
#include "ui/widgets/TooltipDisplayPanel.h"

namespace ui_core
{

TooltipDisplayPanel::TooltipDisplayPanel()
{
    setInterceptsMouseClicks (false, false);
    // Marked opaque only when its background colour is opaque, since paint fills every pixel with
    // that colour.
    setOpaque (style.backgroundColour.isOpaque());
    startTimer (pollIntervalMs);
}

TooltipDisplayPanel::~TooltipDisplayPanel()
{
    stopTimer();
}

void TooltipDisplayPanel::setStyle (const Style& newStyle)
{
    style = newStyle;
    setOpaque (style.backgroundColour.isOpaque()); // its background fills the strip
    repaint();
}

void TooltipDisplayPanel::setTextProvider (std::function<juce::String()> provider)
{
    textProvider = std::move (provider);
}

void TooltipDisplayPanel::setRootComponent (juce::Component* root)
{
    rootComponent = root;
}

void TooltipDisplayPanel::setPointerSource (ScreenPointerSource source)
{
    pointerSource = std::move (source);
}

void TooltipDisplayPanel::timerCallback()
{
    refresh();
}

void TooltipDisplayPanel::refresh()
{
    auto text = textProvider != nullptr ? textProvider() : juce::String();

    // An empty provider text falls back to the hovered tooltip.
    if (text.isEmpty())
        text = hoveredTooltip();

    if (text == currentText)
        return;

    currentText = text;
    repaint();
}

juce::String TooltipDisplayPanel::hoveredTooltip() const
{
    auto* root = rootComponent.getComponent();
    if (root == nullptr || pointerSource == nullptr)
        return {};

    const auto pointer = pointerSource();
    if (! pointer.has_value())
        return {};

    // Converts the pointer's screen position into root coordinates, then starts from the deepest
    // component at that point.
    const auto local = root->getLocalPoint (nullptr, *pointer).toInt();
    // Walks up through the parents. The nearest tooltip client wins, even when its tooltip is
    // empty.
    for (auto* c = root->getComponentAt (local); c != nullptr; c = c->getParentComponent())
        if (auto* client = dynamic_cast<juce::TooltipClient*> (c))
            return client->getTooltip();

    return {};
}

void TooltipDisplayPanel::paint (juce::Graphics& g)
{
    g.fillAll (style.backgroundColour);

    if (currentText.isEmpty())
        return;

    g.setColour (style.textColour);
    g.setFont (style.font);
    // The text is inset by the padding on both sides. A strip narrower than twice the padding gets
    // width 0.
    const juce::Rectangle<int> area (style.padding, 0, juce::jmax (0, getWidth() - 2 * style.padding), getHeight());
    g.drawText (currentText, area, juce::Justification::centredLeft, true);
}

} // namespace ui_core
