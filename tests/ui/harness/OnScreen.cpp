/*
 * Shows a component in its own desktop window for display tests and drives the message loop until
 * conditions hold. OnScreen sizes the window to the given screen bounds, fills it with the
 * content, and then waits until the content is showing. The destructor takes the window off the
 * desktop and detaches the content. runUntil polls a condition between 5 ms message-loop runs.
 * runUntilInWindow and hoverUntil build on it, and hoverUntil also moves the real pointer through
 * movePointer.
 */
#include "harness/OnScreen.h"

#include "harness/WindowPixels.h"
#include "support/MessageLoop.h"
#include "support/ScreenPixels.h"
#include "support/Xdo.h"

namespace ui_test
{

OnScreen::OnScreen (juce::Component& content, juce::Rectangle<int> screenBounds, juce::Colour backdrop)
{
    window.backdrop = backdrop;
    window.setOpaque (true);
    window.setBounds (screenBounds);
    content.setBounds (screenBounds.withZeroOrigin());
    window.addAndMakeVisible (content);
    window.addToDesktop (0);
    window.setVisible (true);
    window.toFront (true);
    // Uses the default 10 s timeout; the result is not checked, so construction finishes either
    // way.
    runUntil ([&content]
              { return content.isShowing(); });
}

OnScreen::~OnScreen()
{
    window.removeFromDesktop();
    // Detaches the caller's content before the window member is destroyed.
    window.removeAllChildren();
}

juce::Component* findOpenPopupMenu()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isShowing())
            return c;
    return nullptr;
}

bool runUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return condition();

        test_support::runMessageLoop (5);
    }

    return true;
}

bool runUntilInWindow (juce::Component& inWindow, const std::function<bool()>& condition, int timeoutMs)
{
    return runUntil ([&]
                     {
                         deliverQueuedWindowEvents (inWindow);
                         return condition(); },
                     timeoutMs);
}

bool movePointer (juce::Point<int> screenPosition)
{
    // When the move command fails, the && skips the wait.
    return test_support::xdo::moveTo (screenPosition) && runUntil ([screenPosition]
                                                                   { return test_support::screenPointer() == screenPosition; });
}

bool hoverUntil (juce::Component& target, const std::function<bool()>& condition)
{
    for (int attempt = 0; attempt < 20; ++attempt)
    {
        const auto centre = target.localPointToGlobal (target.getLocalBounds().getCentre());
        // The x offset alternates between 0 and 1, so each attempt is a real motion. The centre is
        // recomputed each time, and each attempt waits up to 500 ms for the condition.
        if (movePointer (centre + juce::Point<int> (attempt % 2, 0)) && runUntilInWindow (target, condition, 500))
            return true;
    }
    return false;
}

} // namespace ui_test
