#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

namespace ui_core
{

/**
    Where the pointer is on screen, in the desktop's logical pixels; nothing when it cannot be told.
    Widgets that poll the pointer ask one of these, so tests can place it without a display.
*/
using ScreenPointerSource = std::function<std::optional<juce::Point<float>>()>;

/** The desktop's pointer position; nothing without a display. Message thread. */
std::optional<juce::Point<float>> desktopPointerPosition();

} // namespace ui_core
