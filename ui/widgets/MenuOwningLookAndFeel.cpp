#include "ui/widgets/MenuOwningLookAndFeel.h"

#include <algorithm>
#include <utility>

namespace ui_core
{

MenuOwningLookAndFeel::~MenuOwningLookAndFeel()
{
    closeMenus();
}

void MenuOwningLookAndFeel::preparePopupMenuWindow (juce::Component& newWindow)
{
    std::erase_if (menuWindows, [] (const auto& window)
                   { return window == nullptr; });
    menuWindows.emplace_back (&newWindow);
}

void MenuOwningLookAndFeel::closeMenus()
{
    for (auto& window : std::exchange (menuWindows, {}))
        if (auto* menu = window.getComponent())
        {
            menu->setLookAndFeel (nullptr); // it must not draw with a look that is going
            menu->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); // the menu's own dismissal, without a choice
        }
}

} // namespace ui_core
