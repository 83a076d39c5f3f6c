#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui_test
{

/**
    Synthetic mouse input delivered straight to a component's handlers, as the framework would,
    without a display. Positions are in the component's own coordinates. A press is followed by
    drags and a release at the positions given; the press position is remembered per component.
*/
namespace mouse
{
    void move (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods = {});
    void enter (juce::Component& target, juce::Point<float> position = {});
    void exit (juce::Component& target, juce::Point<float> position = { -1.0f, -1.0f });
    void press (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier);
    void drag (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier);
    void release (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods = {});
    /** Enter, press and release at one position. */
    void click (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods = {});
    void doubleClick (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods = {});
    /** A step of the wheel; each event is later than the one before, as the framework drops repeats of one time. */
    void wheel (juce::Component& target, juce::Point<float> position, float deltaY, juce::ModifierKeys mods = {});
    /** A sideways wheel step or trackpad swipe, timed as wheel(). */
    void swipe (juce::Component& target, juce::Point<float> position, float deltaX, juce::ModifierKeys mods = {});
} // namespace mouse

/** Delivers a key press to the component's keyPressed; returns whether it was consumed. */
bool pressKey (juce::Component& target, int keyCode, juce::ModifierKeys mods = {}, juce::juce_wchar character = 0);

} // namespace ui_test
