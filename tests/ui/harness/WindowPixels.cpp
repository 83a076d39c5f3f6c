// The window system's own calls, for the paints a window still owes the screen.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "harness/WindowPixels.h"

#include "support/ScreenPixels.h"

namespace ui_test
{
namespace
{
    ::Window windowOf (juce::ComponentPeer& peer)
    {
        return static_cast<::Window> (reinterpret_cast<juce::pointer_sized_uint> (peer.getNativeHandle()));
    }

    /** Waits until the server has taken every shared-memory image the window sent it. */
    void awaitSentPaints (juce::XWindowSystem& windowSystem, ::Window window)
    {
        for (int attempt = 0; attempt < 1000 && windowSystem.getNumPaintsPendingForWindow (window) > 0; ++attempt)
        {
            {
                juce::XWindowSystemUtilities::ScopedXLock lock;
                XSync (windowSystem.getDisplay(), False);
            }
            windowSystem.processPendingPaintsForWindow (window);
            if (windowSystem.getNumPaintsPendingForWindow (window) > 0)
                juce::Thread::sleep (1);
        }
    }
} // namespace

juce::Image shownOnScreen (juce::Component& component)
{
    auto* peer = component.getPeer();
    auto* windowSystem = juce::XWindowSystem::getInstance();
    if (peer == nullptr || windowSystem == nullptr || windowSystem->getDisplay() == nullptr)
        return {};

    awaitSentPaints (*windowSystem, windowOf (*peer)); // a window paints nothing while the server has not taken its last image
    peer->performAnyPendingRepaintsNow();
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        XSync (windowSystem->getDisplay(), False);
    }
    awaitSentPaints (*windowSystem, windowOf (*peer));
    deliverQueuedWindowEvents (component); // the syncs above may have queued some

    return test_support::grabScreen (component.getScreenBounds());
}

void deliverQueuedWindowEvents (juce::Component& component)
{
    auto* peer = component.getPeer();
    auto* windowSystem = juce::XWindowSystem::getInstance();
    if (peer == nullptr || windowSystem == nullptr || windowSystem->getDisplay() == nullptr)
        return;

    juce::XWindowSystemUtilities::ScopedXLock lock;
    auto* display = windowSystem->getDisplay();
    if (XEventsQueued (display, QueuedAlready) == 0)
        return;

    // A message of a type the window ignores.
    XEvent wake {};
    wake.xclient.type = ClientMessage;
    wake.xclient.window = windowOf (*peer);
    wake.xclient.message_type = XA_INTEGER;
    wake.xclient.format = 32;
    XSendEvent (display, wake.xclient.window, False, NoEventMask, &wake);
    XFlush (display);
}

} // namespace ui_test
