#pragma once

#include "editing/EditingMode.h"
#include "editing/IModeCoordinator.h"
#include "editing/TransferFunctionController.h"
#include "ui/editing/CallbackSlot.h"
#include "ui/editing/DrawMode.h"
#include "ui/editing/EquationMode.h"
#include "ui/editing/HarmonicMode.h"
#include "ui/editing/SplineMode.h"
#include "ui/editing/SplineStateUpdate.h"
#include "ui/widgets/DisplayAnchor.h"
#include "ui/widgets/WaveformVisualizer.h"

#include <functional>
#include <memory>
#include <vector>

namespace transfer_function_editor
{

/**
    Owns the four editing modes and knows the current one. Switches modes (a user's switch is one
    undo step that first folds the layer being left into the base table), turns the curve view's
    mouse events into brush strokes or hands them to the spline mode, keeps the brush cursor on
    the curve, and shows the spline mode's anchors and highlights on the view. Message thread.
*/
class ModeCoordinator : public IModeCoordinator
{
public:
    using Controller = Controllers::TransferFunctionController;

    /** Creates the four modes and activates the harmonic one; the view may be null. */
    ModeCoordinator (Controller& controllerToUse, ui_core::WaveformVisualizer* visualizerToDrive);

    /** Leaves the current mode (a running gesture ends) and unwires the spline mode from the view, which must still exist. */
    ~ModeCoordinator() override;

    ModeCoordinator (const ModeCoordinator&) = delete;
    ModeCoordinator& operator= (const ModeCoordinator&) = delete;

    /** Told after every completed mode change. */
    std::function<void (EditingMode)> onModeChanged;

    EditingMode getEditingMode() const override { return currentMode; }

    /** Switches without recording: the mode left is deactivated, the new one activated with the state before the switch. */
    void setEditingMode (EditingMode mode) override;

    /** The user's switch: one undo step named by the description; nothing while a snapshot is restored. */
    void setEditingModeForUser (EditingMode mode, const juce::String& description);

    /** Receives the curve view's mouse events by name ("mouseDown", "mouseDrag", ...). */
    void handleVisualizerMouseEvent (const juce::MouseEvent& event, const juce::String& eventName);

    /** The model's spline anchors with the spline mode's ids, in plot fractions; empty outside the spline mode. */
    std::vector<ui_core::DisplayAnchor> getAnchorsForDisplay() const;

    /**
        A display tick's anchors: while the spline mode is current, hands the view the model's
        anchors when they or their ids changed since the last time. Allocates nothing while the
        anchor count stays.
    */
    void refreshDisplayAnchors();

    /**
        Gives the keyboard focus to the current mode's target (its input, the spline layer) once it
        is on screen, unless its window is not the active one. True when the target has the focus.
    */
    bool focusCurrentMode();

    /** The mode object of a mode value; null outside 0..3. */
    EditorMode* getMode (EditingMode mode) const noexcept;

    DrawMode& getDrawMode() noexcept { return *drawMode; }
    HarmonicMode& getHarmonicMode() noexcept { return *harmonicMode; }
    SplineMode& getSplineMode() noexcept { return *splineMode; }
    EquationMode& getEquationMode() noexcept { return *equationMode; }

private:
    using AnchorList = std::vector<dsp_core::SplineAnchor>;

    void deactivateMode (EditorMode& mode);
    void wireSplineModeToVisualizer();
    void forgetShownAnchors();
    void applySplineStateUpdate (const SplineStateUpdate& update);
    void handlePaintEvent (const juce::MouseEvent& event, const juce::String& eventName);
    void handleSplineEvent (const juce::MouseEvent& event, const juce::String& eventName);
    void updatePaintCursor (double u, const juce::String& eventName);
    void fillDisplayAnchors (const AnchorList& anchors, std::vector<ui_core::DisplayAnchor>& out) const;

    Controller& controller;
    ui_core::WaveformVisualizer* visualizer;
    std::unique_ptr<DrawMode> drawMode;
    std::unique_ptr<SplineMode> splineMode;
    std::unique_ptr<EquationMode> equationMode;
    std::unique_ptr<HarmonicMode> harmonicMode;
    EditingMode currentMode = EditingMode::Harmonic;
    int lastHoveredAnchorId = -1;
    int lastDraggedAnchorId = -1;
    CallbackSlot<void (const SplineStateUpdate&)> splineStateSlot;

    // What the view shows, so a tick without news does nothing.
    std::shared_ptr<const AnchorList> shownAnchorList;
    std::vector<int> shownAnchorIds;
    std::vector<ui_core::DisplayAnchor> shownDisplayAnchors, nextDisplayAnchors;
};

} // namespace transfer_function_editor
