/*
 * Builds synthetic juce::MouseEvent objects and calls a component's mouse and key handlers
 * directly. A map keyed by component pointer holds the position and time of the last press.
 * eventFor reads that map, so drags and the release report the press as their mouse-down point,
 * and release erases the entry. Calls for one component are expected in the order press, drags,
 * release. An event with no recorded press uses its own position and time as the mouse-down point,
 * and wheel events take strictly increasing times from a shared clock.
 */
#include "harness/MouseEvents.h"

#include <map>

namespace ui_test
{
namespace
{
    // Where and when a press happened, reported as the mouse-down position and time of later
    // events on the same component.
    struct PressRecord
    {
        juce::Point<float> position;
        juce::Time time;
    };

    // A function-local static, so the map is built on first use. An entry stays until release
    // erases it, so a press with no release leaves the component's pointer in the map.
    std::map<const juce::Component*, PressRecord>& presses()
    {
        static std::map<const juce::Component*, PressRecord> records;
        return records;
    }

    // Both the event component and the originator are the target, so positions are in the target's
    // own coordinates. With no press recorded, the down point is the event itself: a move at (5,
    // 7) reports (5, 7) as its down position.
    juce::MouseEvent eventFor (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods, int clicks, bool dragged, juce::Time now = juce::Time::getCurrentTime())
    {
        const auto found = presses().find (&target);
        const auto down = found != presses().end() ? found->second : PressRecord { position, now };

        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(),
                                 position,
                                 mods,
                                 juce::MouseInputSource::defaultPressure,
                                 juce::MouseInputSource::defaultOrientation,
                                 juce::MouseInputSource::defaultRotation,
                                 juce::MouseInputSource::defaultTiltX,
                                 juce::MouseInputSource::defaultTiltY,
                                 &target,
                                 &target,
                                 now,
                                 down.position,
                                 down.time,
                                 clicks,
                                 dragged);
    }

    // Returns the later of the clock and the previous wheel time plus 1 ms. If the last time was
    // 100 ms and the clock still reads 100 ms, the result is 101 ms, so two steps in one
    // millisecond never share a time.
    juce::Time nextWheelTime()
    {
        static juce::Time last;
        last = juce::jmax (juce::Time::getCurrentTime(), last + juce::RelativeTime::milliseconds (1));
        return last;
    }

    void wheelBy (juce::Component& target, juce::Point<float> position, float deltaX, float deltaY, juce::ModifierKeys mods)
    {
        // No smoothing, reversal or inertia, so the handler sees a plain notched step.
        juce::MouseWheelDetails details;
        details.deltaX = deltaX;
        details.deltaY = deltaY;
        details.isReversed = false;
        details.isSmooth = false;
        details.isInertial = false;
        target.mouseWheelMove (eventFor (target, position, mods, 0, false, nextWheelTime()), details);
    }
} // namespace

namespace mouse
{
    void move (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods)
    {
        target.mouseMove (eventFor (target, position, mods, 0, false));
    }

    void enter (juce::Component& target, juce::Point<float> position)
    {
        target.mouseEnter (eventFor (target, position, {}, 0, false));
    }

    void exit (juce::Component& target, juce::Point<float> position)
    {
        target.mouseExit (eventFor (target, position, {}, 0, false));
    }

    void press (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods)
    {
        // The press is recorded before mouseDown so the event's down position and time equal its
        // own. A second press on the same component overwrites the first.
        presses()[&target] = { position, juce::Time::getCurrentTime() };
        target.mouseDown (eventFor (target, position, mods, 1, false));
    }

    void drag (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods)
    {
        // Click count 1 with dragged set, as for a held button. The down point is the press
        // recorded for the target, or this position when there is none.
        target.mouseDrag (eventFor (target, position, mods, 1, true));
    }

    void release (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods)
    {
        const auto found = presses().find (&target);
        // Dragged is judged by position alone. A press at (10, 10) and a release at (10, 12)
        // counts as dragged even with no drag() call, while drags that return to (10, 10) count as
        // not dragged.
        const bool dragged = found != presses().end() && found->second.position != position;
        // The event is built before the record is erased, so it still carries the press position
        // and time.
        const auto event = eventFor (target, position, mods, 1, dragged);
        presses().erase (&target);
        target.mouseUp (event);
    }

    void click (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods)
    {
        enter (target, position);
        // The press always carries the left-button flag, while the release takes mods as given,
        // which by default hold no button.
        press (target, position, mods.withFlags (juce::ModifierKeys::leftButtonModifier));
        release (target, position, mods);
    }

    void doubleClick (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods)
    {
        click (target, position, mods);
        // Click count 2. Release has already erased the press, so the down point is this position.
        target.mouseDoubleClick (eventFor (target, position, mods, 2, false));
    }

    void wheel (juce::Component& target, juce::Point<float> position, float deltaY, juce::ModifierKeys mods)
    {
        wheelBy (target, position, 0.0f, deltaY, mods);
    }

    void swipe (juce::Component& target, juce::Point<float> position, float deltaX, juce::ModifierKeys mods)
    {
        wheelBy (target, position, deltaX, 0.0f, mods);
    }
} // namespace mouse

// Returns whatever keyPressed returns; no key-up or text-input handler is called.
bool pressKey (juce::Component& target, int keyCode, juce::ModifierKeys mods, juce::juce_wchar character)
{
    return target.keyPressed (juce::KeyPress (keyCode, mods, character));
}

} // namespace ui_test
