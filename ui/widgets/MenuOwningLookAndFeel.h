#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace ui_core
{

/**
    A look-and-feel that keeps track of the pop-up menu windows drawn with it and closes those
    still open when it goes. A component that opens its menus with a look of its own therefore
    takes them along when it closes, and leaves every other menu of the process open.
    Message thread.
*/
class MenuOwningLookAndFeel : public juce::LookAndFeel_V4
{
public:
    MenuOwningLookAndFeel() = default;
    ~MenuOwningLookAndFeel() override;

    void preparePopupMenuWindow (juce::Component& newWindow) override;

    /** Closes the menus drawn with this look that are still open, as Escape closes a menu. */
    void closeMenus();

private:
    std::vector<juce::Component::SafePointer<juce::Component>> menuWindows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuOwningLookAndFeel)
};

} // namespace ui_core
