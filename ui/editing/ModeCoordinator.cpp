/*
 * Creates the four editing modes, tracks the current one and routes control between them. Every
 * switch goes through setEditingMode: it captures the state, deactivates the mode being left
 * (unwiring the spline mode from the view when that is the one left), stores the new mode,
 * prepares the view's anchor display and activates the new mode with the captured state.
 * setEditingModeForUser wraps this in one undo step that first folds the layer being left. Curve
 * view mouse events are dispatched by name, either to the draw mode's stroke calls or to the
 * spline mode. Spline state updates arriving through splineStateSlot become highlight calls on the
 * view, and refreshDisplayAnchors compares cached lists so that a tick with no changes sends
 * nothing.
 */
#include "ui/editing/ModeCoordinator.h"

#include "editing/BrushType.h"
#include "ui/widgets/KeyboardFocus.h"

#include <algorithm>

namespace transfer_function_editor
{

ModeCoordinator::ModeCoordinator (Controller& controllerToUse, ui_core::WaveformVisualizer* visualizerToDrive)
    : controller (controllerToUse)
    , visualizer (visualizerToDrive)
{
    drawMode = std::make_unique<DrawMode> (controller);
    splineMode = std::make_unique<SplineMode> (controller);
    equationMode = std::make_unique<EquationMode> (controller);
    harmonicMode = std::make_unique<HarmonicMode> (controller);

    // The snapshot is taken before activation, in the same way setEditingMode passes the state
    // from before a switch; the harmonic mode never shows anchors, so they are hidden.
    const auto snapshot = controller.captureSnapshot();
    if (visualizer != nullptr && visualizer->getAnchorMode() != ui_core::WaveformVisualizer::anchorsHidden)
        visualizer->setAnchorMode (ui_core::WaveformVisualizer::anchorsHidden);
    // This activates directly, because currentMode starts as Harmonic and setEditingMode
    // (Harmonic) would return at once.
    harmonicMode->activate (snapshot);
    harmonicMode->setVisible (true);
}

ModeCoordinator::~ModeCoordinator()
{
    // The current mode is deactivated first, while all modes and the view still exist, so a
    // running gesture ends and the spline wiring is undone through deactivateMode.
    if (auto* mode = getMode (currentMode))
        deactivateMode (*mode);
    splineStateSlot.disconnect();

    // The modes are released in a fixed order before the remaining members are destroyed, and the
    // mode-change callback is cleared along with them.
    equationMode.reset();
    splineMode.reset();
    harmonicMode.reset();
    drawMode.reset();
    onModeChanged = nullptr;
}

EditorMode* ModeCoordinator::getMode (EditingMode mode) const noexcept
{
    switch (mode)
    {
        case EditingMode::Draw:
            return drawMode.get();
        case EditingMode::Harmonic:
            return harmonicMode.get();
        case EditingMode::Spline:
            return splineMode.get();
        case EditingMode::Equation:
            return equationMode.get();
    }
    // This is reached only for a value outside the enumeration, for example one cast from an
    // integer.
    return nullptr;
}

bool ModeCoordinator::focusCurrentMode()
{
    auto* mode = getMode (currentMode);
    auto* target = mode != nullptr ? mode->getKeyboardFocusTarget() : nullptr;
    // A target that is missing, hidden or disabled cannot take the focus, so this reports false
    // without trying.
    if (target == nullptr || ! target->isShowing() || ! target->isEnabled())
        return false;

    // The focus is only grabbed inside the active window. The result reflects the state after that
    // attempt: it is true if the target already had the focus, and false if its window is
    // inactive.
    if (! target->hasKeyboardFocus (false) && ui_core::isInActiveWindow (*target))
        target->grabKeyboardFocus();

    return target->hasKeyboardFocus (false);
}

//==============================================================================
void ModeCoordinator::setEditingMode (EditingMode mode)
{
    // Switching to the current mode does nothing: it does not deactivate or activate anything and
    // does not call onModeChanged.
    if (mode == currentMode)
        return;

    // This is captured before the mode being left deactivates, so the entered mode receives the
    // state from before anything the deactivation records.
    const auto before = controller.captureSnapshot();

    if (auto* left = getMode (currentMode))
        deactivateMode (*left);

    // This is set only after deactivateMode, which still needs the old value to decide whether to
    // undo the spline wiring.
    currentMode = mode;

    if (auto* entered = getMode (mode))
    {
        // Entering the spline mode shows the anchors and connects its updates. Any other mode
        // hides them, and setAnchorMode is called only when the anchor mode actually differs.
        if (mode == EditingMode::Spline && visualizer != nullptr)
            wireSplineModeToVisualizer();
        else if (visualizer != nullptr && visualizer->getAnchorMode() != ui_core::WaveformVisualizer::anchorsHidden)
            visualizer->setAnchorMode (ui_core::WaveformVisualizer::anchorsHidden);

        entered->activate (before);
        entered->setVisible (true);
    }

    // This is called after every real change, even when no mode object exists for the value.
    if (onModeChanged != nullptr)
        onModeChanged (mode);
}

void ModeCoordinator::setEditingModeForUser (EditingMode mode, const juce::String& description)
{
    // While a snapshot is restored, a user switch is neither performed nor recorded.
    if (mode == currentMode || controller.isRestoring())
        return;

    // The snapshots hold the editing mode, so the switch is recorded even when nothing is folded.
    controller.executeWithUndo (description, [this, mode]
                                {
                                    // Folding happens inside the recorded action, so the bake and
                                    // the switch undo together. Leaving the harmonic mode bakes
                                    // the composite, leaving the spline mode bakes the spline into
                                    // the base, and other switches bake nothing.
                                    if (currentMode == EditingMode::Harmonic && mode != EditingMode::Harmonic)
                                        controller.getModel().bakeCompositeIfNeeded();
                                    else if (currentMode == EditingMode::Spline && mode != EditingMode::Spline)
                                        controller.bakeSplineToBase();

                                    setEditingMode (mode); });
}

void ModeCoordinator::deactivateMode (EditorMode& mode)
{
    mode.deactivate();
    mode.setVisible (false);

    // At this point currentMode is still the mode being left, so the view cleanup below runs only
    // when leaving the spline mode with a view present.
    if (currentMode != EditingMode::Spline || visualizer == nullptr)
        return;

    visualizer->setAnchorMode (ui_core::WaveformVisualizer::anchorsHidden);
    splineStateSlot.disconnect();
    visualizer->hideMarquee();
    // The remembered highlight ids are reset so a later update does not unhighlight anchors that
    // are no longer shown. Forgetting the shown list makes the next refresh send a fresh one.
    lastHoveredAnchorId = -1;
    lastDraggedAnchorId = -1;
    forgetShownAnchors();
}

void ModeCoordinator::wireSplineModeToVisualizer()
{
    visualizer->setAnchorMode (ui_core::WaveformVisualizer::anchorsShown);
    // With the cache cleared, shownAnchorList is null, so the next refreshDisplayAnchors hands the
    // view a list even if it equals the last one shown.
    forgetShownAnchors();
    splineStateSlot.connect (splineMode->onStateUpdate, [this] (const SplineStateUpdate& update)
                             { applySplineStateUpdate (update); });
}

void ModeCoordinator::applySplineStateUpdate (const SplineStateUpdate& update)
{
    if (visualizer == nullptr)
        return;

    // The flags are independent bits, so one update can carry several changes. A hover change from
    // anchor 3 to anchor 5 calls setAnchorHovered (3, false) and then (5, true), and an id of -1
    // means no anchor.
    if ((update.flags & SplineStateUpdate::HoverChanged) != 0)
    {
        if (lastHoveredAnchorId >= 0)
            visualizer->setAnchorHovered (lastHoveredAnchorId, false);
        if (update.hoveredId >= 0)
            visualizer->setAnchorHovered (update.hoveredId, true);
        lastHoveredAnchorId = update.hoveredId;
    }

    if ((update.flags & SplineStateUpdate::DragChanged) != 0)
    {
        // A pressed highlight works the same way: the previous anchor is released before the new
        // one is pressed.
        if (lastDraggedAnchorId >= 0)
            visualizer->setAnchorPressed (lastDraggedAnchorId, false);
        if (update.draggedId >= 0)
            visualizer->setAnchorPressed (update.draggedId, true);
        lastDraggedAnchorId = update.draggedId;
    }

    if ((update.flags & SplineStateUpdate::SelectionChanged) != 0)
        visualizer->setSelectedAnchors (update.selectedIds);

    if ((update.flags & SplineStateUpdate::MarqueeChanged) != 0)
    {
        // A marquee with no width or height, such as the empty rectangle sent when a marquee ends,
        // hides the marquee instead of drawing it.
        if (update.marquee.getWidth() <= 0.0f || update.marquee.getHeight() <= 0.0f)
            visualizer->hideMarquee();
        else
            visualizer->setMarquee (update.marquee);
    }
}

//==============================================================================
void ModeCoordinator::handleVisualizerMouseEvent (const juce::MouseEvent& event, const juce::String& eventName)
{
    // In the harmonic and equation modes, curve view mouse events are ignored.
    if (currentMode == EditingMode::Draw)
        handlePaintEvent (event, eventName);
    else if (currentMode == EditingMode::Spline)
        handleSplineEvent (event, eventName);
}

void ModeCoordinator::handlePaintEvent (const juce::MouseEvent& event, const juce::String& eventName)
{
    if (drawMode == nullptr)
        return;

    // Through the view's plot area; without a view every position is the centre.
    const auto value = visualizer != nullptr ? visualizer->curvePointAt (event.getPosition()) : juce::Point<double>();
    // The curve values run from -1 to 1 and become fractions from 0 to 1. For example, x = -1
    // gives u = 0 and x = 0.5 gives u = 0.75. Without a view the value is (0, 0), so u = v = 0.5.
    const double u = std::clamp ((value.x + 1.0) / 2.0, 0.0, 1.0);
    const double v = std::clamp ((value.y + 1.0) / 2.0, 0.0, 1.0);

    // Other event names, such as mouseMove or mouseExit, only update the cursor.
    if (eventName == "mouseDown")
        drawMode->beginStroke (u, v);
    else if (eventName == "mouseDrag")
        drawMode->continueStroke (u, v);
    else if (eventName == "mouseUp")
        drawMode->endStroke();

    updatePaintCursor (u, eventName);
}

void ModeCoordinator::handleSplineEvent (const juce::MouseEvent& event, const juce::String& eventName)
{
    if (splineMode == nullptr)
        return;

    if (eventName == "mouseDown")
        splineMode->mouseDown (event);
    else if (eventName == "mouseDrag")
        splineMode->mouseDrag (event);
    else if (eventName == "mouseUp")
        splineMode->mouseUp (event);
    else if (eventName == "mouseDoubleClick")
        splineMode->mouseDoubleClick (event);
}

void ModeCoordinator::updatePaintCursor (double u, const juce::String& eventName)
{
    if (visualizer == nullptr)
        return;

    const bool standard = controller.getBrushSettings().getType() == BrushType::Standard;

    if (eventName == "mouseExit")
    {
        visualizer->hideCursor();
        // Only non-standard brushes show the brush cursor, so only they have it hidden here.
        if (! standard)
            visualizer->setBrushCursorVisible (false);
        return;
    }

    // The crosshair follows the pointer across and sits on the base table's value.
    const auto& model = controller.getModel();
    const int n = model.getTableSize();
    // The fraction selects a table index clamped to 0..n-1. For example, n = 256 and u = 0.5 give
    // i = int (127.5) = 127. With an empty table the bound is max (0, -1) = 0, and the check below
    // then yields the value 0.
    const int i = std::clamp (static_cast<int> (static_cast<double> (n - 1) * u), 0, std::max (0, n - 1));
    const double value = i < n ? model.getBaseLayerValue (i) : 0.0;
    // The base value, which runs from -1 to 1, is converted to a plot fraction in the same way as
    // v.
    visualizer->showCursorAt (u, (value + 1.0) / 2.0);
    visualizer->setBrushCursorVisible (! standard);
}

//==============================================================================
void ModeCoordinator::fillDisplayAnchors (const AnchorList& anchors, std::vector<ui_core::DisplayAnchor>& out) const
{
    // The output is refilled in place so it keeps its capacity. Each anchor takes the spline
    // mode's id at the same index, or -1 when none exists, and its position is converted to plot
    // fractions.
    out.clear();
    for (size_t k = 0; k < anchors.size(); ++k)
        out.push_back ({ splineMode->getAnchorId (static_cast<int> (k)), (anchors[k].x + 1.0) / 2.0, (anchors[k].y + 1.0) / 2.0 });
}

std::vector<ui_core::DisplayAnchor> ModeCoordinator::getAnchorsForDisplay() const
{
    std::vector<ui_core::DisplayAnchor> shown;
    if (currentMode == EditingMode::Spline && splineMode != nullptr)
        fillDisplayAnchors (controller.getModel().getSplineLayer().getAnchors(), shown);
    return shown;
}

void ModeCoordinator::refreshDisplayAnchors()
{
    if (currentMode != EditingMode::Spline || splineMode == nullptr || visualizer == nullptr)
        return;

    // Each publish of the anchors is a new list, so an unchanged list and id list mean no news.
    auto list = controller.getModel().getSplineLayer().getSharedAnchors();
    const auto& ids = splineMode->getAnchorIds();
    // A null list never counts as unchanged, so it always reaches the comparison below.
    if (list != nullptr && list == shownAnchorList && ids == shownAnchorIds)
        return;

    if (list != nullptr)
        fillDisplayAnchors (*list, nextDisplayAnchors);
    else
        nextDisplayAnchors.clear();

    // The view is told when the content differs, or when nothing has been shown since the cache
    // was cleared. A freshly wired view therefore receives the list even when it is empty.
    if (nextDisplayAnchors != shownDisplayAnchors || shownAnchorList == nullptr)
    {
        visualizer->setDisplayAnchors (nextDisplayAnchors);
        shownDisplayAnchors = nextDisplayAnchors; // both keep their capacity
    }

    shownAnchorList = std::move (list);
    shownAnchorIds = ids;
}

void ModeCoordinator::forgetShownAnchors()
{
    shownAnchorList.reset();
    shownAnchorIds.clear();
    shownDisplayAnchors.clear();
}

} // namespace transfer_function_editor
