#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui_core
{

/**
    Whether the component's window is the one the system sends the keys to. Moving the focus in
    any other window would pull the system's focus away from the window the user is in.
    Message thread.
*/
bool isInActiveWindow (const juce::Component& component);

/**
    Makes the control and everything inside it clickable without ever taking the keyboard focus,
    so that the keys stay where they were (with the editing mode). Message thread.
*/
void keepKeyboardFocusOff (juce::Component& control);

} // namespace ui_core
