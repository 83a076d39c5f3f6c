#pragma once

#include <juce_graphics/juce_graphics.h>

/** Real pointer and key events for the window under test, sent through xdotool to the X server. */
namespace test_support::xdo
{

/** Runs xdotool with the arguments; false when it fails. */
bool run (const juce::String& arguments);

/** Runs xdotool with these arguments, each passed as one, and returns what it prints, trimmed (empty when it fails). */
juce::String output (const juce::StringArray& arguments);

/** The name of the window that has the keyboard focus (empty when none has). */
juce::String focusedWindowName();

/** Whether a window with exactly this name is on screen. */
bool windowIsShown (const juce::String& name);

bool moveTo (juce::Point<int> screenPosition);
bool press (int button = 1);
bool release (int button = 1);
bool click (juce::Point<int> screenPosition, int button = 1);

/** Press at from, move in steps to to, release there. */
bool drag (juce::Point<int> from, juce::Point<int> to, int steps = 12);

/** A key chord as xdotool names it ("ctrl+z", "Escape"), sent to the focused window. */
bool key (const juce::String& chord);

} // namespace test_support::xdo
