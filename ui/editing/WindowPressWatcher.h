#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/**
    Hears the mouse presses anywhere in the window of its owner while it watches, so an editing mode
    can record a pending edit before a click elsewhere acts. Presses on the owner itself are left to
    the owner when it is the window. Message thread.
*/
class WindowPressWatcher : private juce::MouseListener
{
public:
    WindowPressWatcher (juce::Component& ownerToWatchFrom, std::function<void()> callOnPress);
    ~WindowPressWatcher() override;

    WindowPressWatcher (const WindowPressWatcher&) = delete;
    WindowPressWatcher& operator= (const WindowPressWatcher&) = delete;

    /** Starts or stops watching the owner's window; call again after the owner has moved to another window. */
    void watch (bool shouldWatch);

private:
    void mouseDown (const juce::MouseEvent&) override;

    juce::Component& owner;
    std::function<void()> onPress;
    juce::Component::SafePointer<juce::Component> watched;
};
