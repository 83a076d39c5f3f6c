/*
 * Listens, children included, for mouse presses in the owner's top-level component while watching,
 * and passes each one to the press callback; watching again first detaches from the window watched
 * before.
 */
#include "ui/editing/WindowPressWatcher.h"

WindowPressWatcher::WindowPressWatcher (juce::Component& ownerToWatchFrom, std::function<void()> callOnPress)
    : owner (ownerToWatchFrom)
    , onPress (std::move (callOnPress))
{
}

WindowPressWatcher::~WindowPressWatcher()
{
    watch (false);
}

void WindowPressWatcher::watch (bool shouldWatch)
{
    auto* top = shouldWatch ? owner.getTopLevelComponent() : nullptr;
    // An owner that is its own window is not watched.
    if (top == &owner)
        top = nullptr;

    if (top == watched.getComponent())
        return;

    if (auto* previous = watched.getComponent())
        previous->removeMouseListener (this);

    watched = top;
    if (top != nullptr)
        top->addMouseListener (this, true);
}

void WindowPressWatcher::mouseDown (const juce::MouseEvent&)
{
    if (onPress)
        onPress();
}
