/*
 * Reports the main mouse source's screen position, or nothing when the desktop has no primary
 * display.
 */
#include "ui/widgets/ScreenPointer.h"

namespace ui_core
{

std::optional<juce::Point<float>> desktopPointerPosition()
{
    auto& desktop = juce::Desktop::getInstance();
    if (desktop.getDisplays().getPrimaryDisplay() == nullptr)
        return std::nullopt;

    return desktop.getMainMouseSource().getScreenPosition();
}

} // namespace ui_core
