#pragma once

#include "ui/theme/EditorPanelStyle.h"
#include "ui/widgets/PanelShadow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace ui_panels
{

/**
    A button row in two groups: the left group from the left edge, the right group's visible
    buttons right-aligned, both centred in the row height. The buttons are not owned: whoever
    hands them over keeps them alive while the panel lays them out. Message thread.
*/
class EditorPanel : public juce::Component
{
public:
    using Style = EditorPanelStyle;

    EditorPanel() = default;
    ~EditorPanel() override;

    /** Takes a copy of the style, lays out and repaints; an equal style changes nothing. */
    void setStyle (const Style& newStyle);
    const Style& getStyle() const noexcept { return style; }

    /**
        The two groups, in order; each component becomes a child, keeping its visibility. Null
        entries are skipped. Components of a previous group that are in neither new group leave the
        panel.
    */
    void setGroups (std::vector<juce::Component*> left, std::vector<juce::Component*> right);

    const std::vector<juce::Component*>& getLeftGroup() const noexcept { return leftGroup; }
    const std::vector<juce::Component*>& getRightGroup() const noexcept { return rightGroup; }

    /**
        Places the groups: every left entry takes a slot, visible or not; only visible right
        entries do, right-aligned in what the left group and the gap leave. Runs on every resize;
        call it after showing or hiding a right-group button.
    */
    void updateLayout();

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    Style style;
    std::vector<juce::Component*> leftGroup, rightGroup;
    PanelShadow shadow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorPanel)
};

} // namespace ui_panels
