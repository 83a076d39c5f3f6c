/*
 * Each mouse handler updates the hover or press flag and repaints before handing the event to the
 * framework slider, so its handling still runs.
 */
#include "ui/widgets/PointerFeedbackSlider.h"

namespace ui_core
{

PointerFeedbackSlider::PointerFeedbackSlider (SliderStyle sliderStyle)
    : juce::Slider (sliderStyle, NoTextBox)
{
    // The slider accepts keyboard focus.
    setWantsKeyboardFocus (true);
}

void PointerFeedbackSlider::mouseEnter (const juce::MouseEvent& e)
{
    hovered = true;
    repaint();
    juce::Slider::mouseEnter (e);
}

void PointerFeedbackSlider::mouseExit (const juce::MouseEvent& e)
{
    hovered = false;
    repaint();
    juce::Slider::mouseExit (e);
}

void PointerFeedbackSlider::mouseDown (const juce::MouseEvent& e)
{
    dragging = true;
    repaint();
    juce::Slider::mouseDown (e);
}

void PointerFeedbackSlider::mouseUp (const juce::MouseEvent& e)
{
    dragging = false;
    repaint();
    juce::Slider::mouseUp (e);
}

} // namespace ui_core
