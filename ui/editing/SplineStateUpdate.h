#pragma once

#include <juce_graphics/juce_graphics.h>

#include <set>

namespace transfer_function_editor
{

/**
    What the spline mode tells the curve view to highlight, by anchor id. The flags say which
    fields carry news; the others hold -1, an empty set or an empty rectangle.
*/
struct SplineStateUpdate
{
    enum Flags
    {
        PrimaryChanged = 1,
        SelectionChanged = 2,
        HoverChanged = 4,
        DragChanged = 8,
        MarqueeChanged = 16
    };

    int flags = 0;
    std::set<int> selectedIds;
    int primaryId = -1;
    int hoveredId = -1;
    int draggedId = -1;
    juce::Rectangle<float> marquee; // component pixels; an empty rectangle hides the rubber band
};

} // namespace transfer_function_editor
