/*
 * Focus helpers: one tests whether a component's window has the system focus, and one stops a
 * control tree from taking focus.
 */
#include "ui/widgets/KeyboardFocus.h"

namespace ui_core
{

bool isInActiveWindow (const juce::Component& component)
{
    const auto* peer = component.getPeer();
    // A component without a peer gives false.
    return peer != nullptr && peer->isFocused();
}

void keepKeyboardFocusOff (juce::Component& control)
{
    control.setWantsKeyboardFocus (false);
    control.setMouseClickGrabsKeyboardFocus (false);

    for (auto* child : control.getChildren())
        keepKeyboardFocusOff (*child);
}

} // namespace ui_core
