#pragma once

#include <juce_graphics/juce_graphics.h>

/** Real pointer and key events for the window under test, sent through xdotool to the X server. */
namespace host_test::xdo
{

/** Runs xdotool with the arguments; false when it fails. */
bool run (const juce::String& arguments);

bool moveTo (juce::Point<int> screenPosition);
bool press (int button = 1);
bool release (int button = 1);
bool click (juce::Point<int> screenPosition, int button = 1);

/** Press at from, move in steps to to, release there. */
bool drag (juce::Point<int> from, juce::Point<int> to, int steps = 12);

/** A key chord as xdotool names it ("ctrl+z", "Escape"), sent to the focused window. */
bool key (const juce::String& chord);

} // namespace host_test::xdo
