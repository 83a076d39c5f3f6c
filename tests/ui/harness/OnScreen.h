#pragma once

#include "support/TestDisplay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ui_test
{

/**
    Shows a component in a window of its own (filled with a backdrop colour) for the lifetime of
    this object. Only for tests labelled "display", which run under Xvfb with a window manager.
*/
class OnScreen
{
public:
    OnScreen (juce::Component& content, juce::Rectangle<int> screenBounds, juce::Colour backdrop = juce::Colours::black);
    ~OnScreen();

    OnScreen (const OnScreen&) = delete;
    OnScreen& operator= (const OnScreen&) = delete;

    juce::Component& getWindow() noexcept { return window; }

private:
    struct Window : juce::Component
    {
        juce::Colour backdrop;
        void paint (juce::Graphics& g) override { g.fillAll (backdrop); }
    };

    Window window;
};

/** The popup menu window that is showing on the desktop, or null. */
juce::Component* findOpenPopupMenu();

/** Runs the message loop until condition holds or timeoutMs passes; returns the condition's last value. */
bool runUntil (const std::function<bool()>& condition, int timeoutMs = 10000);

/**
    As runUntil, while the framework reads the X events that wait for the window of inWindow as
    they come, however they were queued (see deliverQueuedWindowEvents).
*/
bool runUntilInWindow (juce::Component& inWindow, const std::function<bool()>& condition, int timeoutMs = 10000);

/** Moves the pointer to a point on screen, as a hand does (xdotool), and waits until the X server has it there. */
bool movePointer (juce::Point<int> screenPosition);

/**
    Rests the pointer over the component until the condition holds, moving it by a pixel now and
    then as a hand does. Its place on screen is asked again each time: the window manager may still
    be placing the window, and a motion that reaches a window being mapped is lost.
*/
bool hoverUntil (juce::Component& target, const std::function<bool()>& condition);

} // namespace ui_test

/** Skips the current test when there is no display. */
#define UI_TEST_REQUIRE_DISPLAY()     \
    if (! test_support::hasDisplay()) \
    GTEST_SKIP() << "needs an X display; scripts/test.sh runs these tests under Xvfb"
