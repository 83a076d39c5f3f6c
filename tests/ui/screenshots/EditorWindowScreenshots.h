#pragma once

#include <juce_core/juce_core.h>

/** The whole editor window over a running processor, at its initial and smallest sizes in each editing mode. */
bool renderEditorWindows (const juce::File& folder);
