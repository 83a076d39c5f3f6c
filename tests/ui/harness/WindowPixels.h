#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui_test
{

/**
    What the X server shows of a component in a window: the window first puts on the screen every
    paint it owes (the areas asked to be repainted, and its shared-memory copies that the server has
    not yet taken), then the component's area is read back. Dispatches no message, so nothing changes
    in between: a full paint made right after shows the same state. Only under a display.
*/
juce::Image shownOnScreen (juce::Component& component);

/**
    Has the framework read the X events that wait in its connection's queue. It reads events only
    when its connection has new data; a call that waits for the server's answer (a pointer query, a
    sync) moves the events that came before the answer into the queue, where they stay until more
    data arrives. A message sent to the component's own window is that data. Only under a display.
*/
void deliverQueuedWindowEvents (juce::Component& component);

} // namespace ui_test
