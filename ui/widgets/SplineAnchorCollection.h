#pragma once

#include "ui/widgets/SplineAnchor.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace ui_core
{

/**
    The transparent layer over the curve view that owns the anchor handles, places them on the
    plot area from their normalised positions, hands them the anchor style and marks the selected
    ones. Only the handles take the mouse. The id map names live handles only. Message thread.
*/
class SplineAnchorCollection : public juce::Component
{
public:
    SplineAnchorCollection();
    ~SplineAnchorCollection() override;

    /** Takes a copy of the style and gives it to every handle whose style differs. */
    void setStyle (const SplineAnchor::Style& newStyle);
    const SplineAnchor::Style& getStyle() const noexcept { return style; }

    /** The curve view's plot area, in this layer's coordinates. Handles move at the next placing. */
    void setPlotArea (juce::Rectangle<float> area) noexcept { plotArea = area; }
    juce::Rectangle<float> getPlotArea() const noexcept { return plotArea; }

    /** Creates, shows and places a handle at a normalised position; it is appended to the handles. */
    SplineAnchor& createHandle (juce::Point<double> position);

    /** Names a handle by its anchor id; the id replaces any earlier entry, and the handle loses any other id. */
    void registerId (SplineAnchor& handle, int id);

    /** Centres a handle on the plot point of its position. */
    void placeHandle (SplineAnchor& handle) const;
    void placeAllHandles();

    /** Destroys every handle and forgets every id. */
    void clearHandles();

    int getNumHandles() const noexcept { return static_cast<int> (handles.size()); }
    SplineAnchor& getHandle (int index) const { return *handles[static_cast<size_t> (index)]; }
    /** The live handle of an id, or null. */
    SplineAnchor* findHandle (int id) const;

    /** Marks exactly the handles of these ids selected; ids without a handle are not kept. */
    void setSelectedAnchors (const std::set<int>& ids);
    const std::set<int>& getSelectedIds() const noexcept { return selectedIds; }

    void resized() override;

private:
    /** True when exactly the live handles of these ids are marked selected. */
    bool showsSelection (const std::set<int>& ids) const;

    SplineAnchor::Style style;
    juce::Rectangle<float> plotArea;
    std::vector<std::unique_ptr<SplineAnchor>> handles;
    std::map<int, SplineAnchor*> handleById;
    std::set<int> selectedIds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SplineAnchorCollection)
};

} // namespace ui_core
