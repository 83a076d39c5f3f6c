/*
 * The spline editor. It works on a local copy, anchors, kept sorted by x with a parallel anchorIds
 * list, and holds selection, hover and mirror pairs by index. Edits write the copy to the model
 * through the controller, which announces anchors back through onSplineAnchorsChanged;
 * handleControllerAnchorsChanged adopts them. The applyingOwnEdit flag marks echoes of the mode's
 * own edits, so only outside changes cancel a running drag or nudge burst. A drag or a burst of
 * arrow-key nudges is recorded as one undo step from a snapshot taken at its start, while adds,
 * removals and symmetry enforcement go through executeWithUndo. Under odd symmetry, moves,
 * selections and removals take each anchor's mirror partner along.
 */
#include "ui/editing/SplineMode.h"

#include "editing/OddSymmetry.h"
#include "engine/GridSnap.h"
#include "ui/editing/SplineAnchorSets.h"

#include <algorithm>
#include <cmath>

using dsp_core::SplineAnchor;
using transfer_function_editor::isAtOrigin;
using transfer_function_editor::makeSymmetricAnchors;
using transfer_function_editor::SplineStateUpdate;
using RenderMode = dsp_core::LayeredTransferFunction::RenderMode;

namespace
{
// dragGap and nudgeGap are the smallest x spacing kept between neighbours. The two tolerances
// decide when positions count as the same anchor.
constexpr double dragGap = 0.001;
constexpr double nudgeGap = 0.001;
constexpr double mirrorTolerance = 0.0001;
constexpr double anchorMatchTolerance = 0.001;
// Drag events closer together than this are dropped, which gives at most about 120 processed drag
// steps per second.
constexpr double dragIntervalMs = 8.3;
constexpr double fineMotionFactor = 0.1;
constexpr int nudgeCommitMs = 500;
// Arrow keys move the primary anchor by 0.01, or by 0.001 with Shift.
constexpr double nudgeStep = 0.01;
constexpr double fineNudgeStep = 0.001;

juce::Point<double> positionOf (const SplineAnchor& a) { return { a.x, a.y }; }

bool isArrowKey (int keyCode)
{
    return keyCode == juce::KeyPress::leftKey || keyCode == juce::KeyPress::rightKey
           || keyCode == juce::KeyPress::upKey || keyCode == juce::KeyPress::downKey;
}
} // namespace

SplineMode::SplineMode (transfer_function_editor::Controllers::TransferFunctionController& controllerToUse)
    : EditorMode (controllerToUse)
{
    // The mode takes keyboard focus so arrow, Escape and Delete keys reach keyPressed.
    setWantsKeyboardFocus (true);
}

SplineMode::~SplineMode()
{
    stopTimer();
    pressWatcher.watch (false);
    controller.removeSymmetrySettingsListener (this);
}

//==============================================================================
void SplineMode::activate (const transfer_function_editor::Snapshot&)
{
    auto& model = controller.getModel();
    model.setRenderMode (RenderMode::Spline);

    // The handler installed before is kept, and handleControllerAnchorsChanged forwards every
    // change to it.
    previousAnchorsCallback = controller.onSplineAnchorsChanged;
    anchorsCallbackSlot.connect (controller.onSplineAnchorsChanged, [this] (const std::vector<SplineAnchor>& a)
                                 { handleControllerAnchorsChanged (a); });

    {
        // The own-edit flag makes the announcement below count as this mode's own edit. An empty
        // spline layer is fitted from the base; otherwise the model's anchors are announced, so
        // the local copy and ids are built through the same handler.
        const juce::ScopedValueSetter<bool> own (applyingOwnEdit, true);
        const auto modelAnchors = model.getSplineLayer().getAnchors();
        if (modelAnchors.empty())
            controller.fitSplineFromBase (fitConfig);
        else
            controller.onSplineAnchorsChanged (modelAnchors);
    }

    setSelection ({}, -1);
    controller.addSymmetrySettingsListener (this);

    // On entry with odd symmetry already on, the anchors are made symmetric, and that runs as a
    // recorded edit.
    if (controller.isOddSymmetryEnabled())
    {
        enforceAnchorSymmetry();
        rebuildMirrorIndices();
    }

    active = true;
    pressWatcher.watch (true);
}

void SplineMode::deactivate()
{
    // Pending nudges and a running drag are recorded before anything is cleared. finishDrag names
    // its step by the selection size, so the selection is cleared after it.
    commitNudges();
    finishDrag (true);
    setSelection ({}, -1);
    controller.removeSymmetrySettingsListener (this);
    active = false;
    pressWatcher.watch (false);

    mirrorIndices.clear();
    marqueeActive = false;
    marqueeRect = {};
    anchors.clear();
    anchorIds.clear();
    hoveredIndex = -1;
    setMouseCursor (juce::MouseCursor::NormalCursor);

    anchorsCallbackSlot.disconnect();
    previousAnchorsCallback = nullptr;
}

juce::String SplineMode::getStatusText() const
{
    // statusAnchorId is set only by startDrag, so status text shows only during an anchor drag.
    if (statusAnchorId < 0)
        return {};

    return juce::String::formatted ("X: %.2f  Y: %.2f", statusX, statusY);
}

//==============================================================================
void SplineMode::setVisualizerBounds (juce::Rectangle<float> bounds, std::optional<juce::Rectangle<float>> plot)
{
    visualizerBounds = bounds;
    // Without a separate plot rectangle, the whole component area at zero origin is the plot.
    plotArea = plot.value_or (bounds.withZeroOrigin());
}

bool SplineMode::hasPlot() const noexcept
{
    return plotArea.getWidth() > 0.0f && plotArea.getHeight() > 0.0f;
}

bool SplineMode::isValidIndex (int index) const noexcept
{
    return index >= 0 && index < static_cast<int> (anchors.size());
}

int SplineMode::getAnchorId (int index) const noexcept
{
    return index >= 0 && index < static_cast<int> (anchorIds.size()) ? anchorIds[(size_t) index] : -1;
}

juce::Point<float> SplineMode::anchorToPixel (const SplineAnchor& anchor) const
{
    const auto plot = plotArea.toDouble();
    // For example, anchor (0, 1) in a plot at (10, 20) sized 200 by 100 maps to pixel (110, 20). Y
    // is inverted because pixel rows grow downward.
    return juce::Point<double> (plot.getX() + (anchor.x + 1.0) / 2.0 * plot.getWidth(),
                                plot.getY() + (1.0 - (anchor.y + 1.0) / 2.0) * plot.getHeight())
        .toFloat();
}

juce::Point<double> SplineMode::pixelToValue (juce::Point<float> position) const
{
    const auto plot = plotArea.toDouble();
    const auto p = position.toDouble();
    // The fractions are clamped, so a pointer outside the plot maps to its edge. Callers check
    // hasPlot first, because the plot size is a divisor.
    const auto u = std::clamp ((p.x - plot.getX()) / plot.getWidth(), 0.0, 1.0);
    const auto v = std::clamp (1.0 - (p.y - plot.getY()) / plot.getHeight(), 0.0, 1.0);
    return { u * 2.0 - 1.0, v * 2.0 - 1.0 };
}

int SplineMode::hitTest (juce::Point<float> position, float radius) const
{
    if (anchors.empty() || ! hasPlot())
        return -1;

    // A negative radius selects the mode's hitRadius. The nearest anchor within the radius wins,
    // and on equal distance the lower index stays.
    const float r = radius < 0.0f ? hitRadius : radius;
    int best = -1;
    float bestDistance = r + 1.0f;

    for (size_t i = 0; i < anchors.size(); ++i)
    {
        const float distance = position.getDistanceFrom (anchorToPixel (anchors[i]));
        if (distance <= r && distance < bestDistance)
        {
            best = static_cast<int> (i);
            bestDistance = distance;
        }
    }

    return best;
}

//==============================================================================
void SplineMode::sendUpdate (const SplineStateUpdate& update) const
{
    if (onStateUpdate)
        onStateUpdate (update);
}

void SplineMode::sendSelectionUpdate() const
{
    SplineStateUpdate update;
    update.flags = SplineStateUpdate::PrimaryChanged | SplineStateUpdate::SelectionChanged;
    // Selected indices with no id do not appear in the update.
    for (const int index : selectedAnchors)
        if (const int id = getAnchorId (index); id >= 0)
            update.selectedIds.insert (id);
    update.primaryId = getAnchorId (primaryIndex);
    sendUpdate (update);
}

void SplineMode::setHovered (int index)
{
    // Only a real change updates the cursor and tells the view.
    if (index == hoveredIndex)
        return;

    hoveredIndex = index;
    setMouseCursor (index >= 0 ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor);

    SplineStateUpdate update;
    update.flags = SplineStateUpdate::HoverChanged;
    update.hoveredId = getAnchorId (index);
    sendUpdate (update);
}

std::set<int> SplineMode::withPartners (const std::set<int>& indices) const
{
    std::set<int> result;
    for (const int index : indices)
    {
        if (! isValidIndex (index))
            continue;

        result.insert (index);
        // A partner is added only under odd symmetry and only when the mirror map points to a
        // valid index. Invalid indices drop out.
        if (const int partner = getMirrorIndex (index); controller.isOddSymmetryEnabled() && isValidIndex (partner))
            result.insert (partner);
    }
    return result;
}

void SplineMode::setSelection (const std::set<int>& indices, int primary)
{
    auto result = withPartners (indices);
    if (! isValidIndex (primary))
        primary = -1;

    // An unchanged selection and primary send no update.
    if (result == selectedAnchors && primary == primaryIndex)
        return;

    selectedAnchors = std::move (result);
    primaryIndex = primary;
    sendSelectionUpdate();
}

//==============================================================================
void SplineMode::mouseMove (const juce::MouseEvent& e)
{
    // Hover stays fixed while an anchor is dragged.
    if (isDraggingAnchor)
        return;

    setHovered (hitTest (e.position));
}

void SplineMode::mouseExit (const juce::MouseEvent&)
{
    setHovered (-1);
}

void SplineMode::mouseDown (const juce::MouseEvent& e)
{
    // A press first records any nudge burst, so the burst is one step that comes before whatever
    // the press does.
    commitNudges();

    const int a = hitTest (e.position);
    const auto& mods = e.mods;

    if (a < 0)
    {
        // A press on an empty spot starts a marquee. With Command held, the current selection is
        // kept so the marquee adds to it.
        if (! mods.isCommandDown())
            setSelection ({}, -1);

        marqueeActive = true;
        marqueeStart = e.position;
        marqueeRect = {};
        return;
    }

    if (mods.isCommandDown())
    {
        auto selection = selectedAnchors;
        int primary = a;
        if (selection.count (a) != 0)
        {
            // The partner goes with it, or re-selecting the pair would put the anchor straight back.
            selection.erase (a);
            if (controller.isOddSymmetryEnabled())
                selection.erase (getMirrorIndex (a));
            // The lowest remaining index becomes the primary, or -1 when nothing is left.
            primary = selection.empty() ? -1 : *selection.begin();
        }
        else
        {
            selection.insert (a);
        }
        setSelection (selection, primary);
        return;
    }

    if (mods.isShiftDown() && primaryIndex >= 0)
    {
        auto selection = selectedAnchors;
        // Shift selects the whole index range between the primary and the clicked anchor. For
        // example, a primary of 2 and a click on 5 add 2, 3, 4 and 5.
        for (int i = std::min (a, primaryIndex); i <= std::max (a, primaryIndex); ++i)
            selection.insert (i);
        setSelection (selection, primaryIndex);
        return;
    }

    // A press on an unselected anchor selects only it. A press on a selected one keeps the group
    // and makes that anchor the primary without sending an update, so the whole group drags.
    if (selectedAnchors.count (a) == 0)
        setSelection ({ a }, a);
    else
        primaryIndex = a;

    startDrag (a);
}

void SplineMode::startDrag (int index)
{
    draggedIndex = index;
    isDraggingAnchor = true;
    dragMoved = false;

    statusAnchorId = getAnchorId (index);
    statusX = anchors[(size_t) index].x;
    statusY = anchors[(size_t) index].y;

    // This is captured before any movement; finishDrag records it only if the drag actually moved.
    dragStartSnapshot = controller.captureSnapshot();

    dragTargets.clear();
    dragStartSides.clear();
    const bool odd = controller.isOddSymmetryEnabled();
    // Each selected anchor's target starts at its position. Under odd symmetry its starting side
    // is also kept, so an anchor that crosses the centre mid-drag stays in its original group.
    for (const int i : selectedAnchors)
    {
        dragTargets[i] = positionOf (anchors[(size_t) i]);
        if (odd)
            dragStartSides[i] = symmetrySide (anchors[(size_t) i].x);
    }

    // Drag deltas are measured from this point.
    primaryTarget = positionOf (anchors[(size_t) (isValidIndex (primaryIndex) ? primaryIndex : index)]);

    SplineStateUpdate update;
    update.flags = SplineStateUpdate::DragChanged;
    update.draggedId = getAnchorId (index);
    sendUpdate (update);

    setMouseCursor (juce::MouseCursor::NoCursor);
}

void SplineMode::mouseDrag (const juce::MouseEvent& e)
{
    if (marqueeActive)
        dragMarquee (e);
    else if (isDraggingAnchor && isValidIndex (draggedIndex))
        dragAnchors (e);
}

void SplineMode::dragMarquee (const juce::MouseEvent& e)
{
    // Building the rectangle from two points covers a drag in any direction.
    marqueeRect = juce::Rectangle<float> (marqueeStart, e.position);

    std::set<int> collected;
    if (hasPlot())
        for (size_t i = 0; i < anchors.size(); ++i)
            if (marqueeRect.contains (anchorToPixel (anchors[i])))
                collected.insert (static_cast<int> (i));

    // With Command held, the current selection is kept as well. The lowest collected index becomes
    // the primary.
    if (e.mods.isCommandDown())
        collected.insert (selectedAnchors.begin(), selectedAnchors.end());

    setSelection (collected, collected.empty() ? -1 : *collected.begin());

    SplineStateUpdate update;
    update.flags = SplineStateUpdate::MarqueeChanged;
    update.marquee = marqueeRect;
    sendUpdate (update);
}

void SplineMode::dragAnchors (const juce::MouseEvent& e)
{
    // This is set before the throttle, so a drag whose events are all dropped still counts as
    // moved when it ends.
    dragMoved = true;

    const double now = juce::Time::getMillisecondCounterHiRes();
    if (now - lastDragTimeMs < dragIntervalMs)
        return;
    lastDragTimeMs = now;

    if (! hasPlot())
        return;

    // The pointer position is absolute, so the delta takes the primary target to the pointer. For
    // example, target (0.2, 0) and pointer (0.5, 0.1) give (0.3, 0.1), or (0.03, 0.01) with Alt.
    auto delta = pixelToValue (e.position) - primaryTarget;

    const bool alt = e.mods.isAltDown();
    if (alt)
        delta *= fineMotionFactor;

    // Alt inverts the grid setting: it snaps with snapping off and frees the pointer with it on.
    const auto& grid = controller.getGridSnapSettings();
    // Snapping happens when exactly one of grid-on and Alt is true. The primary's new position is
    // snapped, and the corrected delta is applied to all targets.
    if (grid.enabled != alt)
        delta = dsp_core::snapToGrid (primaryTarget + delta, grid.step) - primaryTarget;

    const bool odd = controller.isOddSymmetryEnabled();
    if (odd && isValidIndex (primaryIndex))
        moveTargetsSymmetrically (delta);
    else
        for (const int i : selectedAnchors)
            dragTargets[i] += delta;

    // The targets accumulate unconstrained and only the anchors receive the constrained values, so
    // a target pushed past a neighbour returns once the pointer comes back.
    const auto constrained = constrainDragTargets (dragTargets, anchors, selectedAnchors, dragGap);
    for (const auto& [index, x] : constrained.x)
    {
        anchors[(size_t) index].x = x;
        anchors[(size_t) index].y = constrained.y.at (index);
    }

    if (odd)
    {
        std::set<int> handled;
        for (const auto& [i, target] : dragTargets)
        {
            const int m = getMirrorIndex (i);
            if (handled.count (i) != 0 || ! isValidIndex (i) || ! isValidIndex (m) || dragTargets.count (m) == 0)
                continue;

            auto& a = anchors[(size_t) i];
            auto& b = anchors[(size_t) m];
            // Each dragged pair is reset to an exact mirror after the constraints. For example,
            // a.x = 0.5 and b.x = -0.4 become 0.45 and -0.45.
            a.x = (a.x - b.x) / 2.0;
            a.y = (a.y - b.y) / 2.0;
            b.x = -a.x;
            b.y = -a.y;
            handled.insert (i);
            handled.insert (m);
        }
    }

    if (const auto primary = dragTargets.find (primaryIndex); primary != dragTargets.end())
        primaryTarget = primary->second;

    statusX = anchors[(size_t) draggedIndex].x;
    statusY = anchors[(size_t) draggedIndex].y;

    applyAnchorsToModel();

    // The re-announcement is flagged as the mode's own edit, so handleControllerAnchorsChanged
    // keeps the drag running.
    const juce::ScopedValueSetter<bool> own (applyingOwnEdit, true);
    if (auto callback = controller.onSplineAnchorsChanged)
        callback (controller.getModel().getSplineLayer().getAnchors());
}

void SplineMode::moveTargetsSymmetrically (juce::Point<double> delta)
{
    const auto sideOf = [this] (int index)
    {
        const auto recorded = dragStartSides.find (index);
        // This uses the side recorded at the drag's start, falling back to the current side for
        // anchors that have none.
        return recorded != dragStartSides.end() ? recorded->second : symmetrySide (anchors[(size_t) index].x);
    };

    const int leaderSide = sideOf (primaryIndex);
    std::set<int> sameSide, oppositeSide;
    for (const int i : selectedAnchors)
    {
        const int side = sideOf (i);
        // Anchors on the leader's side move by the delta. Anchors on the other side follow their
        // partners, and centre anchors take part only when the leader is itself on the centre.
        if (side == leaderSide)
            sameSide.insert (i);
        else if (side != 0)
            oppositeSide.insert (i);
    }

    // An anchor at the origin with no partner is held at the origin.
    const auto isLoneOrigin = [this] (int index)
    { return isAtOrigin (anchors[(size_t) index]) && getMirrorIndex (index) < 0; };

    for (const int i : sameSide)
        dragTargets[i] = isLoneOrigin (i) ? juce::Point<double>() : dragTargets[i] + delta;

    for (const int i : oppositeSide)
    {
        const int m = getMirrorIndex (i);
        // An anchor on the opposite side whose partner is not on the leader's side, and which is
        // not a lone origin anchor, keeps its previous target.
        if (sameSide.count (m) != 0)
            dragTargets[i] = -dragTargets[m];
        else if (isLoneOrigin (i))
            dragTargets[i] = {};
    }
}

void SplineMode::mouseUp (const juce::MouseEvent& e)
{
    if (marqueeActive)
    {
        marqueeActive = false;
        marqueeRect = {};

        // The marquee field is left at its default, the empty rectangle the view treats as hidden.
        SplineStateUpdate update;
        update.flags = SplineStateUpdate::MarqueeChanged;
        sendUpdate (update);
        return;
    }

    if (! isDraggingAnchor)
        return;

    // The final position is written before the step is recorded.
    applyAnchorsToModel();
    finishDrag (true);

    // Hover was frozen during the drag, so it is worked out again at the release point.
    setHovered (hitTest (e.position));
    if (hoveredIndex >= 0)
        setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

void SplineMode::finishDrag (bool record)
{
    if (! isDraggingAnchor)
        return;

    auto before = std::move (dragStartSnapshot);
    dragStartSnapshot.reset();

    // The drag is recorded only when requested and actually moved, when a start snapshot exists,
    // and when no restore is running. It is named by the number of selected anchors.
    if (record && dragMoved && before.has_value() && ! controller.isRestoring())
        controller.pushStateCommand (*before, selectedAnchors.size() > 1 ? "Drag Anchors" : "Drag Anchor");

    SplineStateUpdate update;
    update.flags = SplineStateUpdate::DragChanged;
    sendUpdate (update);
    setMouseCursor (juce::MouseCursor::NormalCursor);

    isDraggingAnchor = false;
    dragMoved = false;
    draggedIndex = -1;
    statusAnchorId = -1;
    dragTargets.clear();
    dragStartSides.clear();
}

void SplineMode::mouseDoubleClick (const juce::MouseEvent& e)
{
    // A double-click on an anchor removes it and its partner; elsewhere it adds an anchor.
    if (const int a = hitTest (e.position); a >= 0)
        removeAnchor (a);
    else
        addAnchorAtPosition (e.position);
}

//==============================================================================
void SplineMode::applyAnchorsToModel()
{
    controller.setSplineAnchors (anchors, fitConfig);
}

void SplineMode::runRecordedEdit (const juce::String& description, const std::function<void()>& action)
{
    // The callbacks caused by the recorded edit count as the mode's own edit.
    const juce::ScopedValueSetter<bool> own (applyingOwnEdit, true);
    controller.executeWithUndo (description, action);
}

int SplineMode::findAnchorNear (juce::Point<double> value, double tolerance) const
{
    // This returns the lowest index within the tolerance, or -1 if none is.
    for (size_t i = 0; i < anchors.size(); ++i)
        if (positionOf (anchors[i]).getDistanceFrom (value) < tolerance)
            return static_cast<int> (i);
    return -1;
}

int SplineMode::insertAnchorSorted (juce::Point<double> value)
{
    anchors.push_back ({ value.x, value.y, false, 0.0 });
    // A stable sort keeps equal x values in insertion order. The id is inserted at the found index
    // so the ids stay parallel, or appended when the id list is shorter. When the value cannot be
    // found, no id is added and the result is -1.
    std::stable_sort (anchors.begin(), anchors.end(), [] (const SplineAnchor& a, const SplineAnchor& b)
                      { return a.x < b.x; });

    const int index = findAnchorNear (value, anchorMatchTolerance);
    if (index < 0)
        return -1;

    const auto at = std::min (static_cast<size_t> (index), anchorIds.size());
    anchorIds.insert (anchorIds.begin() + static_cast<std::ptrdiff_t> (at), nextAnchorId++);
    return index;
}

void SplineMode::addAnchorAtPosition (juce::Point<float> position)
{
    if (! hasPlot())
        return;

    auto value = pixelToValue (position);
    const auto& grid = controller.getGridSnapSettings();
    // The position is snapped only when snapping is on and the grid step is positive.
    if (grid.enabled && grid.step > 0.0)
        value = dsp_core::snapToGrid (value, grid.step);

    const bool odd = controller.isOddSymmetryEnabled();
    // Under odd symmetry every anchor except one exactly at the origin needs a twin, and the twin
    // counts toward the maximum.
    const bool twin = odd && ! (value.x == 0.0 && value.y == 0.0);
    if (anchors.size() + 1 + (twin ? 1 : 0) > (size_t) maxAnchors)
    {
        if (onMessage)
            onMessage ("Maximum " + juce::String (maxAnchors) + " control points");
        return;
    }

    int newIndex = -1;
    runRecordedEdit (twin ? "Add Anchors" : "Add Anchor", [&]
                     {
                         newIndex = insertAnchorSorted (value);
                         if (twin)
                         {
                             insertAnchorSorted (-value);
                             // The twin can sort in front of the new anchor and shift it. For
                             // example, adding at x = 0.5 inserts -0.5 to its left, so the new
                             // anchor's index is found again.
                             newIndex = findAnchorNear (value, anchorMatchTolerance);
                         }
                         applyAnchorsToModel();
                         if (odd)
                             rebuildMirrorIndices();
                         setHovered (-1); });

    // The mirror map is rebuilt inside the edit, so under odd symmetry this selection also takes
    // in the twin.
    setSelection ({ newIndex }, newIndex);
}

void SplineMode::eraseAnchors (const std::set<int>& indices)
{
    // Removal runs from the highest index down, so the lower indices stay valid. For example, {2,
    // 5} erases 5 and then 2.
    for (auto it = indices.rbegin(); it != indices.rend(); ++it)
    {
        const auto index = static_cast<size_t> (*it);
        if (*it < 0)
            continue;
        if (index < anchors.size())
            anchors.erase (anchors.begin() + static_cast<std::ptrdiff_t> (index));
        if (index < anchorIds.size())
            anchorIds.erase (anchorIds.begin() + static_cast<std::ptrdiff_t> (index));
    }

    rebuildMirrorIndices();
    applyAnchorsToModel();
    setHovered (-1);
}

void SplineMode::removeAnchor (int index)
{
    if (! isValidIndex (index))
        return;

    // The partner comes from the mirror map, which is empty without odd symmetry.
    std::set<int> doomed { index };
    if (const int partner = getMirrorIndex (index); isValidIndex (partner))
        doomed.insert (partner);

    // The removal is refused when it would leave fewer than minAnchors, and no edit is recorded.
    if (static_cast<int> (anchors.size() - doomed.size()) < minAnchors)
    {
        if (onMessage)
            onMessage ("Minimum " + juce::String (minAnchors) + " control points required");
        return;
    }

    runRecordedEdit (doomed.size() > 1 ? "Remove Anchors" : "Remove Anchor", [&]
                     { eraseAnchors (doomed); });
    setSelection ({}, -1);
}

void SplineMode::removeSelectedAnchors()
{
    // The selection is expanded by partners, so the count check includes them.
    const auto doomed = withPartners (selectedAnchors);
    if (static_cast<int> (anchors.size() - doomed.size()) < minAnchors)
    {
        if (onMessage)
            onMessage ("Cannot delete: minimum " + juce::String (minAnchors) + " control points required");
        return;
    }

    runRecordedEdit ("Delete Anchors", [&]
                     { eraseAnchors (doomed); });
    setSelection ({}, -1);
}

//==============================================================================
void SplineMode::rebuildMirrorIndices()
{
    mirrorIndices.clear();
    // Pairs exist only under odd symmetry; otherwise the map stays empty.
    if (controller.isOddSymmetryEnabled())
        mirrorIndices = findMirrorPairs (anchors, mirrorTolerance);
}

int SplineMode::getMirrorIndex (int index) const
{
    const auto found = mirrorIndices.find (index);
    return found != mirrorIndices.end() ? found->second : -1;
}

void SplineMode::enforceAnchorSymmetry()
{
    if (anchors.empty())
        return;

    auto symmetric = makeSymmetricAnchors (anchors);
    // When makeSymmetricAnchors yields nothing, nothing is recorded.
    if (symmetric.empty())
        return;

    dsp_core::SplineFitter::computeTangents (symmetric, fitConfig);

    runRecordedEdit ("Enforce Anchor Symmetry", [&]
                     {
                         const auto previous = anchors;
                         anchors = symmetric;
                         // Ids follow the anchors by position within mirrorTolerance, and adoptIds
                         // then moves the selection and hover with them.
                         adoptIds (carryOverAnchorIds (anchors, previous, anchorIds, nextAnchorId, mirrorTolerance));
                         applyAnchorsToModel(); });
}

void SplineMode::symmetrySettingsChanged()
{
    if (controller.isOddSymmetryEnabled())
    {
        enforceAnchorSymmetry();
        rebuildMirrorIndices();
    }
    else
    {
        mirrorIndices.clear();
    }

    // The selection is applied again so partners are added according to the new mirror map.
    if (! selectedAnchors.empty())
        setSelection (selectedAnchors, primaryIndex);
}

//==============================================================================
void SplineMode::adoptIds (std::vector<int> newIds)
{
    // Selection and hover follow their anchors by id; anchors that are gone drop out.
    std::set<int> selectedIds;
    for (const int index : selectedAnchors)
        selectedIds.insert (getAnchorId (index));
    const int primaryId = getAnchorId (primaryIndex);
    const int hoveredId = getAnchorId (hoveredIndex);

    anchorIds = std::move (newIds);
    rebuildMirrorIndices();

    const auto indexOf = [this] (int id)
    {
        const auto found = std::find (anchorIds.begin(), anchorIds.end(), id);
        return id >= 0 && found != anchorIds.end() ? static_cast<int> (found - anchorIds.begin()) : -1;
    };

    std::set<int> selection;
    for (const int id : selectedIds)
        if (const int index = indexOf (id); index >= 0)
            selection.insert (index);

    hoveredIndex = indexOf (hoveredId);

    // An update is sent if there was a selection before or there is one now, so a selection that
    // vanished is reported as empty.
    const bool hadSelection = ! selectedAnchors.empty() || primaryIndex >= 0;
    selectedAnchors = withPartners (selection);
    primaryIndex = indexOf (primaryId);
    if (hadSelection || ! selectedAnchors.empty())
        sendSelectionUpdate();
}

void SplineMode::handleControllerAnchorsChanged (const std::vector<SplineAnchor>& newAnchors)
{
    // An announcement counts as outside unless it happens while the mode's own edit flag is set.
    const bool outside = ! applyingOwnEdit;
    const auto previous = anchors;
    anchors = newAnchors;

    if (outside)
    {
        // The state a pending burst or drag started from is gone (undo, redo, a restore): recording
        // it now would file the change against the wrong history.
        stopTimer();
        nudgeStartSnapshot.reset();
        finishDrag (false);
    }

    // Ids are remapped only when the count changes; with the same count they stay by index.
    if (anchorIds.size() != anchors.size())
        adoptIds (carryOverAnchorIds (anchors, previous, anchorIds, nextAnchorId, mirrorTolerance));

    auto& model = controller.getModel();
    model.getSplineLayer().setAnchors (anchors);
    model.bumpVersion();

    // The guard stops a forwarded handler that comes back here from forwarding again.
    if (previousAnchorsCallback && ! isChainingAnchors)
    {
        const juce::ScopedValueSetter<bool> chaining (isChainingAnchors, true);
        previousAnchorsCallback (newAnchors);
    }
}

//==============================================================================
bool SplineMode::keyPressed (const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    const auto mods = key.getModifiers();
    const bool plain = ! mods.isShiftDown() && ! mods.isCommandDown() && ! mods.isAltDown();

    // Any key other than an arrow records the nudge burst first.
    if (! isArrowKey (code))
        commitNudges();

    // The held anchor belongs to the drag until the release: the keys that would reselect, remove
    // or nudge anchors are swallowed, so the drag never outlives its anchor and stays one step.
    const bool selectionKey = plain && (code == juce::KeyPress::escapeKey || code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey);
    if (isDraggingAnchor && (selectionKey || isArrowKey (code)))
        return true;

    if (code == juce::KeyPress::escapeKey && plain && ! selectedAnchors.empty())
    {
        setSelection ({}, -1);
        return true;
    }

    if ((code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey) && plain && ! selectedAnchors.empty())
    {
        removeSelectedAnchors();
        return true;
    }

    // Arrow keys need a valid primary anchor. Other unhandled keys return false so they pass on.
    if (! isValidIndex (primaryIndex) || ! isArrowKey (code))
        return false;

    // Up raises y because y grows upward in value space.
    const double step = mods.isShiftDown() ? fineNudgeStep : nudgeStep;
    juce::Point<double> delta;
    if (code == juce::KeyPress::leftKey)
        delta = { -step, 0.0 };
    else if (code == juce::KeyPress::rightKey)
        delta = { step, 0.0 };
    else if (code == juce::KeyPress::upKey)
        delta = { 0.0, step };
    else
        delta = { 0.0, -step };

    nudgePrimary (delta);
    return true;
}

void SplineMode::nudgePrimary (juce::Point<double> delta)
{
    // Only the first nudge of a burst takes the snapshot.
    if (! nudgeStartSnapshot.has_value())
        nudgeStartSnapshot = controller.captureSnapshot();

    const int n = static_cast<int> (anchors.size());
    // For example, with a right neighbour at 0.3, a nudge from 0.295 by 0.01 reaches 0.305 and is
    // held at 0.299.
    const auto move = [this, n] (int k, juce::Point<double> d)
    {
        auto& a = anchors[(size_t) k];
        double x = std::clamp (a.x + d.x, -1.0, 1.0);
        if (k > 0 && x <= anchors[(size_t) k - 1].x)
            x = anchors[(size_t) k - 1].x + nudgeGap;
        if (k < n - 1 && x >= anchors[(size_t) k + 1].x)
            x = anchors[(size_t) k + 1].x - nudgeGap;
        a.x = x;
        a.y = std::clamp (a.y + d.y, -1.0, 1.0);
    };

    const bool odd = controller.isOddSymmetryEnabled();
    const int i = primaryIndex;
    const int m = odd ? getMirrorIndex (i) : -1;

    // Under odd symmetry a lone origin anchor stays where it is, and a partner moves by the
    // opposite delta.
    if (! (odd && isAtOrigin (anchors[(size_t) i]) && m < 0))
        move (i, delta);
    if (isValidIndex (m))
        move (m, -delta);

    applyAnchorsToModel();
    // Every nudge restarts the timer, so the burst is recorded 500 ms after the last nudge.
    startTimer (nudgeCommitMs);
}

void SplineMode::commitNudges()
{
    stopTimer();
    if (! nudgeStartSnapshot.has_value())
        return;

    const auto before = std::move (*nudgeStartSnapshot);
    nudgeStartSnapshot.reset();

    // During a restore the snapshot is dropped without being recorded.
    if (! controller.isRestoring())
        controller.pushStateCommand (before, "Nudge Anchors");
}

void SplineMode::timerCallback()
{
    // commitNudges stops the timer, so it fires once per burst.
    commitNudges();
}

void SplineMode::parentHierarchyChanged()
{
    // Presses on this component reach mouseDown; the watcher hears those on the rest of the window.
    pressWatcher.watch (active);
}

void SplineMode::focusLost (FocusChangeType)
{
    // Losing the focus records the nudge burst.
    commitNudges();
}
