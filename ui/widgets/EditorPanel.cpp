/*
 * Lays out two groups of borrowed buttons in a rounded panel. The left group runs from the left
 * padding, the visible members of the right group are right-aligned, and a gap keeps the two
 * apart; the left group is placed first and the right one gets only the space that is left.
 * setGroups, setStyle and resized all lead to updateLayout, and paint draws shadow, fill and
 * border in that order so the border sits on top.
 */
#include "ui/widgets/EditorPanel.h"

#include "ui/widgets/PanelOutline.h"

#include <algorithm>

namespace ui_panels
{
namespace
{
    /** Square slots of a side size from x, within a run of the given width and room below y; the last ones are clipped. */
    void placeRun (const std::vector<juce::Component*>& run, int x, int runWidth, int y, int roomBelow, int size, int spacing)
    {
        // The slot height is the full size unless less room remains below y, and it is never
        // negative.
        const int height = juce::jmax (0, juce::jmin (roomBelow, size));
        int remaining = runWidth;
        for (auto* c : run)
        {
            // Each slot takes the full size until the run width runs out. For example, three
            // 24-pixel slots with 4-pixel spacing in a 50-pixel run get widths 24, 22 and 0.
            const int width = juce::jmin (remaining, size);
            c->setBounds (x, y, juce::jmax (0, width), height);
            remaining -= width;
            const int gap = juce::jmin (remaining, spacing);
            remaining -= gap;
            x += width + gap;
        }
    }

    int runWidth (int count, int size, int spacing)
    {
        // For example, three slots of 24 with spacing 4 need 3 × 24 + 2 × 4 = 80.
        return count == 0 ? 0 : count * size + (count - 1) * spacing;
    }
} // namespace

EditorPanel::~EditorPanel()
{
    // The buttons belong to the owner; only the parent link goes.
    removeAllChildren();
}

void EditorPanel::setStyle (const Style& newStyle)
{
    if (newStyle == style)
        return;

    style = newStyle;
    // The style can change padding and button sizes, so bounds are recomputed before repainting.
    updateLayout();
    repaint();
}

void EditorPanel::setGroups (std::vector<juce::Component*> left, std::vector<juce::Component*> right)
{
    // Null entries are dropped first, so the loops below can dereference every pointer.
    std::erase (left, nullptr);
    std::erase (right, nullptr);

    const auto isKept = [&] (juce::Component* c)
    {
        return std::find (left.begin(), left.end(), c) != left.end() || std::find (right.begin(), right.end(), c) != right.end();
    };
    // Only components absent from both new lists are detached, so a button that stays keeps its
    // parent link, even when it moves between groups.
    for (auto* old : { &leftGroup, &rightGroup })
        for (auto* c : *old)
            if (! isKept (c))
                removeChildComponent (c);

    leftGroup = std::move (left);
    rightGroup = std::move (right);
    // addChildComponent attaches without changing visibility; the right group's layout then skips
    // members that are hidden.
    for (auto* group : { &leftGroup, &rightGroup })
        for (auto* c : *group)
            addChildComponent (c);

    updateLayout();
}

void EditorPanel::resized()
{
    updateLayout();
}

void EditorPanel::updateLayout()
{
    // Padding applies to both sides, and a panel narrower than twice the padding gives an inner
    // width of 0.
    const int innerWidth = juce::jmax (0, getWidth() - 2 * style.padding);
    const int height = juce::jmax (0, getHeight());

    const int leftWidth = juce::jmin (innerWidth, runWidth (static_cast<int> (leftGroup.size()), style.leftButtonSize, style.leftSpacing));
    // Centres the button in the row: a row height of 32 with 24-pixel buttons gives y = 4, capped
    // at the panel height.
    const int leftY = juce::jmin (height, (style.rowHeight - style.leftButtonSize) / 2);
    placeRun (leftGroup, style.padding, leftWidth, leftY, height - leftY, style.leftButtonSize, style.leftSpacing);

    std::vector<juce::Component*> shownRight;
    // Hidden right-group members are left out and keep their last bounds, so the visible ones
    // close up against the right edge.
    for (auto* c : rightGroup)
        if (c->isVisible())
            shownRight.push_back (c);

    const int leftOver = innerWidth - leftWidth;
    // The gap is capped at what the left group leaves, so the right room never goes negative. For
    // example, width 200 and padding 8 give an inner width of 184; a left run of 80 leaves 104 and
    // a 12-pixel gap leaves 92, so two 20-pixel buttons with spacing 4 (44 wide) start at x = 8 +
    // 184 − 44 = 148.
    const int rightRoom = leftOver - juce::jmin (leftOver, style.groupGap);
    const int rightWidth = juce::jmin (rightRoom, runWidth (static_cast<int> (shownRight.size()), style.rightButtonSize, style.rightSpacing));
    const int rightY = juce::jmin (height, (style.rowHeight - style.rightButtonSize) / 2);
    placeRun (shownRight, style.padding + innerWidth - rightWidth, rightWidth, rightY, height - rightY, style.rightButtonSize, style.rightSpacing);
}

void EditorPanel::paint (juce::Graphics& g)
{
    const auto outline = roundedOutline (getLocalBounds().toFloat(), style.cornerRadius);
    shadow.draw (g, outline, style.shadowOpacity, style.shadowRadius, style.shadowOffsetY);
    fillOutline (g, outline, style.fillColour, style.fillOpacity);
    strokeOutline (g, outline, style.borderColour, style.borderOpacity, style.borderThickness);
}

} // namespace ui_panels
