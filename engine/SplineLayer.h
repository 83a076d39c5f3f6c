#pragma once

#include "engine/SplineAnchor.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>
#include <vector>

namespace dsp_core
{

/**
    The spline layer of a transfer function: an anchor list published through an atomically swapped
    shared pointer, so a reader on another thread always sees one whole list.
    Written on the thread that owns the model; getAnchors and evaluate may be called from any thread.
*/
class SplineLayer
{
public:
    /** The most anchors a restored tree may bring in. */
    static constexpr int maxRestoredAnchors = 1024;

    SplineLayer();

    /** Publishes a copy of the list with one atomic store; the model's version is not touched. */
    void setAnchors (const std::vector<SplineAnchor>& newAnchors);

    /** A copy of the current list, taken under one atomic load. */
    std::vector<SplineAnchor> getAnchors() const;

    /**
        The current list itself, under one atomic load and without copying it: it never changes,
        each setAnchors publishes a new one, so a reader can tell a new list by its address.
    */
    std::shared_ptr<const std::vector<SplineAnchor>> getSharedAnchors() const;

    /** The spline value at x; 0 when there are no anchors. */
    double evaluate (double x) const noexcept;

    juce::ValueTree toValueTree() const;

    /**
        Restores the anchors of an "Anchors" child. Anchors with a non-finite x or y are dropped,
        the rest are sorted by x (one kept per x), at most maxRestoredAnchors are read, and all
        tangents are recomputed. No child, or no valid anchor, keeps the current list.
    */
    void fromValueTree (const juce::ValueTree& tree);

private:
    using AnchorList = std::vector<SplineAnchor>;
    std::shared_ptr<const AnchorList> anchors;
};

} // namespace dsp_core
