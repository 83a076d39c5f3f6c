/*
 * Owns the anchor handles of a curve view, keeping them in creation order and in an id map. Each
 * handle is placed by mapping its normalised position into the plot area, with v flipped so that 1
 * is the top. The style is copied into each handle on creation and on every setStyle call, and
 * resizing re-places all handles. setSelectedAnchors keeps selectedIds limited to ids that have a
 * handle and flips only the flags that differ.
 */
#include "ui/widgets/SplineAnchorCollection.h"

namespace ui_core
{

SplineAnchorCollection::SplineAnchorCollection()
{
    // The layer itself takes no clicks, but its children, the handles, still do.
    setInterceptsMouseClicks (false, true);
}

SplineAnchorCollection::~SplineAnchorCollection()
{
    // Removes the handles as children before they are destroyed.
    clearHandles();
}

void SplineAnchorCollection::setStyle (const SplineAnchor::Style& newStyle)
{
    style = newStyle;
    for (auto& handle : handles)
        handle->setStyle (style);
}

SplineAnchor& SplineAnchorCollection::createHandle (juce::Point<double> position)
{
    auto handle = std::make_unique<SplineAnchor>();
    handle->setAnchorPosition (position);
    handle->setStyle (style);
    addAndMakeVisible (*handle);
    placeHandle (*handle);
    handles.push_back (std::move (handle));
    return *handles.back();
}

void SplineAnchorCollection::registerId (SplineAnchor& handle, int id)
{
    // Erases any other id that points at this handle, so a handle keeps at most one id. An id that
    // already names another handle is overwritten below.
    for (auto it = handleById.begin(); it != handleById.end();)
        it = (it->second == &handle && it->first != id) ? handleById.erase (it) : std::next (it);

    handleById[id] = &handle;
}

void SplineAnchorCollection::placeHandle (SplineAnchor& handle) const
{
    const auto side = 2.0 * static_cast<double> (style.hitRadius) + 2.0;
    const auto uv = handle.getAnchorPosition();
    // Example: plot area (10, 20, 200, 100), position (0.5, 0.25) and hitRadius 8 give side 18, x
    // = 10 + 100 - 9 = 101 and y = 120 - 25 - 9 = 86.
    const auto x = static_cast<double> (plotArea.getX()) + uv.x * static_cast<double> (plotArea.getWidth()) - side / 2.0;
    const auto y = static_cast<double> (plotArea.getY() + plotArea.getHeight()) - uv.y * static_cast<double> (plotArea.getHeight()) - side / 2.0;

    // Truncated towards zero; positions far outside any screen (or not numbers) are held at its edge.
    const auto toPixel = [] (double value)
    { return value > -1.0e6 ? (value < 1.0e6 ? static_cast<int> (value) : 1000000) : -1000000; };

    // Both sides come from sideFor, the same size each handle sets for itself in setStyle.
    handle.setBounds (toPixel (x), toPixel (y), SplineAnchor::sideFor (style), SplineAnchor::sideFor (style));
}

void SplineAnchorCollection::placeAllHandles()
{
    for (auto& handle : handles)
        placeHandle (*handle);
}

void SplineAnchorCollection::resized()
{
    placeAllHandles();
}

void SplineAnchorCollection::clearHandles()
{
    // The id map is emptied before the handles go, so it never names a destroyed handle.
    handleById.clear();
    for (auto& handle : handles)
        removeChildComponent (handle.get());
    handles.clear();
}

SplineAnchor* SplineAnchorCollection::findHandle (int id) const
{
    const auto found = handleById.find (id);
    return found != handleById.end() ? found->second : nullptr;
}

// Each requested id that has a handle must be selected both on that handle and in selectedIds. The
// number of such ids must also equal the size of selectedIds. Ids without a handle are ignored.
bool SplineAnchorCollection::showsSelection (const std::set<int>& ids) const
{
    size_t live = 0;
    for (const auto id : ids)
        if (const auto* handle = findHandle (id); handle != nullptr)
        {
            if (! handle->isSelected() || selectedIds.count (id) == 0)
                return false;
            ++live;
        }
    // Example: ids {1, 2, 9}, where only 1 and 2 have handles, and selectedIds {1, 2}: live is 2,
    // which equals the size, so the result is true.
    return live == selectedIds.size();
}

void SplineAnchorCollection::setSelectedAnchors (const std::set<int>& ids)
{
    // Re-applied on every display tick that moves the handles: nothing to do, and nothing allocated.
    if (showsSelection (ids))
        return;

    // Ids without a live handle are dropped here, which is why getSelectedIds can be smaller than
    // the request.
    std::set<int> live;
    for (const auto id : ids)
        if (findHandle (id) != nullptr)
            live.insert (id);

    // Only handles whose flag really changes repaint, so re-applying a selection costs nothing.
    for (const auto id : selectedIds)
        if (live.count (id) == 0)
            if (auto* handle = findHandle (id); handle != nullptr && handle->setSelected (false))
                handle->repaint();

    selectedIds = std::move (live);

    // Every id here came from live, so each one has a handle.
    for (const auto id : selectedIds)
        if (auto* handle = findHandle (id); handle->setSelected (true))
            handle->repaint();
}

} // namespace ui_core
