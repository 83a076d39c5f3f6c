#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace ui_test
{

/**
    The components that draw when an area of a component tree is painted as a window paints the
    area it was asked to repaint, in the order they first draw: the tree is painted into an image
    clipped to the area (in root coordinates), and each drawing call counts for the component whose
    paint made it. Components the framework leaves out, such as those hidden under opaque ones,
    make no calls; those drawn before a component lie beneath it. Works without a display; the
    components' cached-image slots are borrowed for the time of the paint.
*/
std::vector<const juce::Component*> componentsDrawingIn (juce::Component& root, juce::Rectangle<int> area);

} // namespace ui_test
