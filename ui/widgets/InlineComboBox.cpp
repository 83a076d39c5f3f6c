/*
 * A label-over-value chooser that keeps its own item list and selected id and draws both itself. A
 * click while enabled builds a popup menu from the items, drawn with the owned popup
 * look-and-feel, and opens it asynchronously. A chosen item comes back through choose, which
 * stores the id and calls onSelectionChanged.
 */
#include "ui/widgets/InlineComboBox.h"

#include "ui/theme/ColourRules.h"
#include "ui/widgets/TwoRowLayout.h"

namespace ui_core
{

InlineComboBox::InlineComboBox (const juce::String& labelText)
    : label (labelText)
{
    setSize (100, 40);
}

InlineComboBox::~InlineComboBox() = default;

void InlineComboBox::addItem (const juce::String& text, int id)
{
    // The popup reports 0 for "nothing chosen": an item with that id could never be chosen.
    if (id == 0)
        return;

    // Duplicate ids are not checked: paint shows the first match, and the popup ticks every match.
    items.push_back ({ text, id });
    repaint();
}

void InlineComboBox::setSelectedId (int id)
{
    if (id == selectedId)
        return;

    // The id is not checked against the items; an id with no item shows an empty value row.
    selectedId = id;
    repaint();
}

void InlineComboBox::setStyle (const Style& newStyle)
{
    if (newStyle == style)
        return;

    style = newStyle;
    popupLookAndFeel.setStyle (style.popup);
    repaint();
}

juce::PopupMenu InlineComboBox::createPopupMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&popupLookAndFeel);

    for (const auto& entry : items)
    {
        juce::PopupMenu::Item item (entry.text);
        item.setID (entry.id);
        item.setEnabled (true);
        item.setTicked (entry.id == selectedId);
        // The action runs after the menu closes, possibly after this box is gone; the SafePointer
        // turns it into a no-op then.
        item.setAction ([safe = juce::Component::SafePointer<InlineComboBox> (this), id = entry.id]
                        {
                            if (safe != nullptr)
                                safe->choose (id); });
        menu.addItem (std::move (item));
    }

    return menu;
}

void InlineComboBox::showPopupMenu()
{
    // Returns at once; the choice arrives later through the item actions.
    createPopupMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withMinimumWidth (getWidth()));
}

void InlineComboBox::choose (int id)
{
    if (id != selectedId)
    {
        selectedId = id;
        repaint();
    }

    if (onSelectionChanged != nullptr)
        onSelectionChanged (id);
}

void InlineComboBox::paint (juce::Graphics& g)
{
    const bool enabled = isEnabled();
    // A disabled box draws its label and value at 40% of their alpha and skips the hover fill and
    // outline.
    const auto alphaFactor = enabled ? 1.0f : 0.4f;
    const auto bounds = getLocalBounds().toFloat();

    if (hovered && enabled)
    {
        g.setColour (withOpacity (style.hoverBackgroundColour, style.hoverBackgroundOpacity));
        g.fillRoundedRectangle (bounds, style.cornerRadius);
        g.setColour (withOpacity (style.hoverOutlineColour, style.hoverOutlineOpacity));
        g.drawRoundedRectangle (bounds, style.cornerRadius, style.hoverOutlineThickness);
    }

    const auto rows = splitIntoTwoRows (getWidth(), getHeight(), style.paddingX, style.paddingY, style.gap);

    if (label.isNotEmpty())
    {
        g.setColour (style.labelColour.withMultipliedAlpha (alphaFactor));
        g.setFont (style.labelFont);
        g.drawText (label, rows.top, style.justification, true);
    }

    // Stays empty for noSelection or for an id with no item.
    juce::String value;
    for (const auto& entry : items)
        if (entry.id == selectedId)
        {
            value = entry.text;
            break;
        }

    g.setColour (style.valueColour.withMultipliedAlpha (alphaFactor));
    g.setFont (style.valueFont);
    g.drawText (value, rows.bottom, style.justification, true);
}

void InlineComboBox::mouseEnter (const juce::MouseEvent&)
{
    setHovered (true);
}

void InlineComboBox::mouseExit (const juce::MouseEvent&)
{
    setHovered (false);
}

void InlineComboBox::setHovered (bool shouldBeHovered)
{
    hovered = shouldBeHovered;
    repaint();
}

void InlineComboBox::mouseDown (const juce::MouseEvent&)
{
    // A disabled box ignores clicks.
    if (isEnabled())
        showPopupMenu();
}

} // namespace ui_core
