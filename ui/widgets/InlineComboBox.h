#pragma once

#include "ui/widgets/ComboBoxPopupLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace ui_core
{

/**
    A compact chooser: its label above the chosen item's text; a click opens a popup of the items,
    the chosen one ticked. Item ids are never 0 (the popup's "nothing chosen"). Message thread;
    it owns its popup's look-and-feel, so it must outlive any popup it opened.
*/
class InlineComboBox : public juce::Component, public juce::SettableTooltipClient
{
public:
    struct Style
    {
        juce::Font valueFont { 14.0f };
        juce::Font labelFont { 14.0f };
        juce::Justification justification { juce::Justification::centred };
        juce::Colour labelColour { 0xff808080 };
        juce::Colour valueColour { 0xffffffff };
        int gap = 2;
        juce::Colour hoverBackgroundColour { 0x00000000 };
        float hoverBackgroundOpacity = 0.05f;
        juce::Colour hoverOutlineColour { 0xffd3d3d3 };
        float hoverOutlineOpacity = 0.8f;
        float hoverOutlineThickness = 1.0f;
        float cornerRadius = 4.0f;
        int paddingX = 10;
        int paddingY = 6;
        ComboBoxPopupLookAndFeel::Style popup;

        bool operator== (const Style&) const = default;
    };

    struct Item
    {
        juce::String text;
        int id = 0;
    };

    static constexpr int noSelection = -1;

    explicit InlineComboBox (const juce::String& label);
    ~InlineComboBox() override;

    /** Appends an item and repaints; an id of 0 is refused (the popup could never choose it). */
    void addItem (const juce::String& text, int id);
    const std::vector<Item>& getItems() const noexcept { return items; }

    /** Shows the item with this id; repaints on change and never notifies. */
    void setSelectedId (int id);
    int getSelectedId() const noexcept { return selectedId; }

    /** Takes a copy of the style and gives its popup part to the popup; an equal style changes nothing. */
    void setStyle (const Style& newStyle);
    const Style& getStyle() const noexcept { return style; }

    /** The look of its popup, which follows the style's popup part. */
    ComboBoxPopupLookAndFeel& getPopupLookAndFeel() noexcept { return popupLookAndFeel; }

    /** The popup's items: every item in order, the selected one ticked; choosing one selects it and notifies. */
    juce::PopupMenu createPopupMenu();

    /** Opens the popup under the combo box, at least as wide as it. */
    void showPopupMenu();

    /** Called with the chosen id whenever the user chooses an item, also the one already selected. */
    std::function<void (int id)> onSelectionChanged;

    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;

private:
    void choose (int id);
    void setHovered (bool shouldBeHovered);

    juce::String label;
    std::vector<Item> items;
    int selectedId = noSelection;
    bool hovered = false;
    Style style;
    ComboBoxPopupLookAndFeel popupLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InlineComboBox)
};

} // namespace ui_core
