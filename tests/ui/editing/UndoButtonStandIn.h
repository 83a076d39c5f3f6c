#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui_test
{

/**
    An editing mode above an undo button that takes no keyboard focus, as in a host that keeps the
    focus away from the editor: for real clicks through a window while the mode has an edit pending.
*/
struct UndoButtonStandIn : juce::Component
{
    UndoButtonStandIn (juce::Component& modeToShow, juce::Point<int> modeSize)
        : mode (modeToShow), size (modeSize)
    {
        addAndMakeVisible (mode);
        undoButton.setWantsKeyboardFocus (false);
        addAndMakeVisible (undoButton);
        setSize (size.x, size.y + 4 + 24);
    }

    void resized() override
    {
        mode.setBounds (0, 0, size.x, size.y);
        undoButton.setBounds (0, size.y + 4, 80, 24);
    }

    /** Moves the pointer over the button, presses and releases, through the window's peer as the X server would. */
    void clickUndoThrough (juce::ComponentPeer& peer)
    {
        const auto at = peer.getComponent().getLocalPoint (&undoButton, undoButton.getLocalBounds().getCentre()).toFloat();
        for (const auto mods : { juce::ModifierKeys(), juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::ModifierKeys() })
            peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods, juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    }

    juce::Component& mode;
    const juce::Point<int> size;
    juce::TextButton undoButton { "Undo" };
};

} // namespace ui_test
