#pragma once

#include "engine/SplineFitter.h"
#include "ui/editing/CallbackSlot.h"
#include "ui/editing/EditorMode.h"
#include "ui/editing/SplineStateUpdate.h"
#include "ui/editing/WindowPressWatcher.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

/**
    The spline editing mode: a transparent layer over the curve view on which the user selects,
    drags, adds and removes the spline's anchors, and nudges the primary one with the arrow keys.
    Keeps a working copy of the anchors with a stable id each, writes every change to the model
    through the controller, records undo there and reports what to highlight through onStateUpdate.
    Message thread.
*/
class SplineMode : public EditorMode,
                   public transfer_function_editor::Controllers::TransferFunctionController::SymmetrySettingsListener,
                   public juce::Timer
{
public:
    using SplineAnchor = dsp_core::SplineAnchor;
    using SplineStateUpdate = transfer_function_editor::SplineStateUpdate;
    using AnchorsCallback = void (const std::vector<SplineAnchor>&);

    static constexpr int minAnchors = 2;
    static constexpr int maxAnchors = 64;

    explicit SplineMode (transfer_function_editor::Controllers::TransferFunctionController& controllerToUse);
    ~SplineMode() override;

    /** Receives every change of what the curve view highlights. */
    std::function<void (const SplineStateUpdate&)> onStateUpdate;
    /** Receives the refusals at the anchor limits. */
    std::function<void (const juce::String&)> onMessage;

    //==============================================================================
    void activate (const transfer_function_editor::Snapshot& before) override;
    void deactivate() override;
    /** The dragged anchor's coordinates while it is dragged, empty otherwise. */
    juce::String getStatusText() const override;
    /** The layer itself takes the keys. */
    juce::Component* getKeyboardFocusTarget() noexcept override { return this; }

    /**
        The curve view's bounds and its plot area, in this component's coordinates (the component
        lies exactly over the view). Anchors are drawn, hit and dragged on the plot area; without
        one the whole view is the plot.
    */
    void setVisualizerBounds (juce::Rectangle<float> bounds, std::optional<juce::Rectangle<float>> plot = std::nullopt);
    juce::Rectangle<float> getVisualizerBounds() const noexcept { return visualizerBounds; }
    juce::Rectangle<float> getPlotArea() const noexcept { return plotArea; }
    void setHitRadius (float radius) noexcept { hitRadius = radius; }
    float getHitRadius() const noexcept { return hitRadius; }

    //==============================================================================
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusLost (FocusChangeType cause) override;
    void parentHierarchyChanged() override;

    /** Commits a pending burst of arrow-key nudges. */
    void timerCallback() override;
    void symmetrySettingsChanged() override;

    //==============================================================================
    using juce::Component::hitTest;
    /** The nearest anchor within the radius (a negative radius means the hit radius) of a pixel, or -1. */
    int hitTest (juce::Point<float> position, float radius = -1.0f) const;
    /** Where anchor `index` is drawn, in this component's pixels. */
    juce::Point<float> anchorToPixel (const SplineAnchor& anchor) const;
    /** The value under a pixel, clamped to the curve's domain. */
    juce::Point<double> pixelToValue (juce::Point<float> position) const;

    /** Selects the indices (and, under odd symmetry, their partners) with the given primary. */
    void setSelection (const std::set<int>& indices, int primary);
    void addAnchorAtPosition (juce::Point<float> position);
    void removeAnchor (int index);
    void removeSelectedAnchors();
    /** Replaces the anchors by an odd-symmetric set, as one undoable step. */
    void enforceAnchorSymmetry();

    void rebuildMirrorIndices();
    int getMirrorIndex (int index) const;

    /** Installed as the controller's anchor callback while the mode is active. */
    void handleControllerAnchorsChanged (const std::vector<SplineAnchor>& newAnchors);

    //==============================================================================
    const std::vector<SplineAnchor>& getAnchors() const noexcept { return anchors; }
    const std::vector<int>& getAnchorIds() const noexcept { return anchorIds; }
    /** The id of anchor `index`, or -1 when it has none. */
    int getAnchorId (int index) const noexcept;
    const std::set<int>& getSelectedAnchors() const noexcept { return selectedAnchors; }
    int getPrimaryIndex() const noexcept { return primaryIndex; }
    int getHoveredIndex() const noexcept { return hoveredIndex; }
    bool isDragging() const noexcept { return isDraggingAnchor; }
    bool isMarqueeActive() const noexcept { return marqueeActive; }
    juce::Rectangle<float> getMarqueeRect() const noexcept { return marqueeRect; }
    bool isNudgePending() const noexcept { return nudgeStartSnapshot.has_value(); }
    const dsp_core::SplineFitter::FitConfig& getFitConfig() const noexcept { return fitConfig; }

private:
    using Snapshot = transfer_function_editor::Snapshot;

    int insertAnchorSorted (juce::Point<double> value);
    int findAnchorNear (juce::Point<double> value, double tolerance) const;
    bool hasPlot() const noexcept;
    bool isValidIndex (int index) const noexcept;
    void sendUpdate (const SplineStateUpdate& update) const;
    void sendSelectionUpdate() const;
    void setHovered (int index);
    std::set<int> withPartners (const std::set<int>& indices) const;
    void applyAnchorsToModel();
    void runRecordedEdit (const juce::String& description, const std::function<void()>& action);
    void eraseAnchors (const std::set<int>& indices);
    void adoptIds (std::vector<int> newIds);

    void startDrag (int index);
    void dragAnchors (const juce::MouseEvent& e);
    void moveTargetsSymmetrically (juce::Point<double> delta);
    void finishDrag (bool record);
    void dragMarquee (const juce::MouseEvent& e);

    void nudgePrimary (juce::Point<double> delta);
    void commitNudges();

    std::vector<SplineAnchor> anchors;
    std::vector<int> anchorIds;
    int nextAnchorId = 0;
    bool isChainingAnchors = false;
    bool applyingOwnEdit = false;
    std::function<AnchorsCallback> previousAnchorsCallback;
    CallbackSlot<AnchorsCallback> anchorsCallbackSlot;
    dsp_core::SplineFitter::FitConfig fitConfig;
    juce::Rectangle<float> visualizerBounds;
    juce::Rectangle<float> plotArea;

    int draggedIndex = -1;
    bool isDraggingAnchor = false;
    bool dragMoved = false;
    int statusAnchorId = -1;
    double statusX = 0.0;
    double statusY = 0.0;
    std::optional<Snapshot> dragStartSnapshot;
    std::optional<Snapshot> nudgeStartSnapshot;
    juce::Point<double> primaryTarget;
    std::map<int, juce::Point<double>> dragTargets;
    std::map<int, int> dragStartSides;

    std::set<int> selectedAnchors;
    int primaryIndex = -1;
    bool marqueeActive = false;
    juce::Point<float> marqueeStart;
    juce::Rectangle<float> marqueeRect;
    int hoveredIndex = -1;
    float hitRadius = 8.0f;
    double lastDragTimeMs = 0.0;
    std::map<int, int> mirrorIndices;

    bool active = false;
    // A pending nudge burst is recorded before a click anywhere in the window acts.
    WindowPressWatcher pressWatcher { *this, [this]
                                      { commitNudges(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SplineMode)
};
