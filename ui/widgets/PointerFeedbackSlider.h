#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui_core
{

/**
    A framework slider that tracks hover and press for its own drawing: entering, leaving, pressing
    and releasing each set a flag and repaint the whole control, then the framework's own handling
    runs. Value model, range, dragging, wheel and double-click stay the framework's. Message thread.
*/
class PointerFeedbackSlider : public juce::Slider
{
public:
    PointerFeedbackSlider (SliderStyle sliderStyle);

    bool isHovered() const noexcept { return hovered; }
    bool isDragging() const noexcept { return dragging; }

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    bool hovered = false;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PointerFeedbackSlider)
};

} // namespace ui_core
