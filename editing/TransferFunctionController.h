#pragma once

#include "editing/BrushSettings.h"
#include "editing/HarmonicOperationHandler.h"
#include "editing/IModeCoordinator.h"
#include "editing/PaintOperationHandler.h"
#include "editing/Snapshot.h"
#include "editing/SnapshotSampleStore.h"
#include "editing/TableDomain.h"
#include "editing/UnifiedExpressionApplier.h"
#include "editing/UnifiedExpressionResult.h"
#include "engine/LayeredTransferFunction.h"
#include "engine/SplineAnchor.h"
#include "engine/SplineFitter.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <memory>
#include <vector>

namespace transfer_function_editor::Controllers
{

/**
    The entry point of every undoable edit of the transfer function. Each edit runs between two
    snapshots and, when they differ, is recorded in the undo manager under a readable name; the
    editor hears of changes through the on... callbacks and the symmetry listeners. Owns the
    edit-side state that is not part of the model (grid, odd symmetry, brush, preset path).
    Message thread only.
*/
class TransferFunctionController
{
public:
    using UnifiedExpressionResult = transfer_function_editor::UnifiedExpressionResult;

    struct GridSnapSettings
    {
        bool enabled = false;
        double coarse = 0.25;
        double fine = 0.125;
        double ultrafine = 0.0625;
        double step = 0.25;
    };

    /** Told after the odd-symmetry flag changed; reads the new flag through isOddSymmetryEnabled(). */
    class SymmetrySettingsListener
    {
    public:
        virtual ~SymmetrySettingsListener() = default;
        virtual void symmetrySettingsChanged() = 0;
    };

    /** Keeps the 50 newest transactions of the undo manager, which may be null (nothing is then recorded). */
    TransferFunctionController (dsp_core::LayeredTransferFunction& model, juce::UndoManager* undoManager);
    ~TransferFunctionController();

    TransferFunctionController (const TransferFunctionController&) = delete;
    TransferFunctionController& operator= (const TransferFunctionController&) = delete;

    //==============================================================================
    std::function<void()> onStateChanged; // an edit was recorded, or an undo or redo succeeded
    std::function<void()> onStepCompleted; // the same moments, for the owner beside the editor
    std::function<void()> onHarmonicsChanged;
    std::function<void (bool active)> onSplineLayerChanged;
    std::function<void (const std::vector<dsp_core::SplineAnchor>&)> onSplineAnchorsChanged;
    std::function<void()> onGridSettingsChanged;
    std::function<void()> onNormalizationChanged;
    std::function<void()> onBrushSettingsChanged; // a restore changed the brush type, size or parameters

    //==============================================================================
    dsp_core::LayeredTransferFunction& getModel() noexcept { return model; }
    juce::UndoManager* getUndoManager() const noexcept { return undoManager; }
    const TableDomain& getDomain() const noexcept { return domain; }

    /** The editor registers its coordinator while it exists and clears it (null) before destroying it. */
    void setModeCoordinator (IModeCoordinator* coordinator) noexcept { modeCoordinator = coordinator; }
    IModeCoordinator* getModeCoordinator() const noexcept { return modeCoordinator; }

    /** A listener is added once however often it is passed. */
    void addSymmetrySettingsListener (SymmetrySettingsListener* listener);
    void removeSymmetrySettingsListener (SymmetrySettingsListener* listener);

    bool isOddSymmetryEnabled() const noexcept { return oddSymmetryEnabled; }

    /** Stores the path without notifying anyone. */
    void setCurrentPresetPath (const juce::String& path) { currentPresetPath = path; }
    juce::String getCurrentPresetPath() const { return currentPresetPath; }

    /** The grid settings; the panel may set the step directly (without undo) outside the spline mode. */
    GridSnapSettings& getGridSnapSettings() noexcept { return gridSnapSettings; }
    const GridSnapSettings& getGridSnapSettings() const noexcept { return gridSnapSettings; }

    BrushSettings& getBrushSettings() noexcept { return brushSettings; }
    Handlers::PaintOperationHandler& getPaintHandler() noexcept { return paintHandler; }

    /** Table index of the latest paint step, written by whoever paints; -1 for none. */
    int getLastPaintedIndex() const noexcept { return lastPaintedIndex; }
    void setLastPaintedIndex (int index) noexcept { lastPaintedIndex = index; }

    /** True from the start of a restore until the message thread has finished the event that ran it. */
    bool isRestoring() const noexcept { return restoring; }

    //==============================================================================
    /** The complete edit state; the base table is interned in the sample store. */
    Snapshot captureSnapshot();

    /** Brings the model, the controller and the registered coordinator to the snapshot's state and notifies the editor. */
    void restoreSnapshot (const Snapshot& snapshot);

    /**
        Runs the action between two snapshots and records the change under the description, inside
        an open gesture or as a transaction of its own. Equal snapshots record nothing and call no
        callback. Called from inside another recording's action, it only runs the action: the change
        belongs to the outer edit.
    */
    void executeWithUndo (const juce::String& description, const std::function<void()>& action);

    /** Records, as a transaction of its own, the change made since `before` was captured (strokes, drags). */
    void pushStateCommand (const Snapshot& before, const juce::String& description);

    /** Opens a compound transaction: every executeWithUndo until endGesture joins it, as one undo step named `name`. */
    void beginGesture (const juce::String& name);

    /** Closes the compound transaction; whatever the argument, nothing recorded later joins it. */
    void endGesture (bool startNewTransaction);

    bool canUndo() const;
    bool canRedo() const;
    bool undo();
    bool redo();

    //==============================================================================
    /** Applies "f(x)", "f(n)" or "f(x) ; f(n)" as one undo step "Apply Unified Expression"; the message explains a failure. */
    UnifiedExpressionResult applyUnifiedExpression (const juce::String& text);

    //==============================================================================
    // Edits. An empty description selects the edit's own transaction name; setting a value to
    // what it already is records nothing and calls nothing.

    /** "Enable Grid Snap" / "Disable Grid Snap". */
    void setGridSnapEnabledWithUndo (bool enabled, const juce::String& description);

    /** "Set Grid Step to " and the step with 4 decimals; a step that is not finite is ignored. */
    void setGridStepWithUndo (double step, const juce::String& description);

    /** "Enable Normalization" / "Disable Normalization". */
    void setNormalizationEnabledWithUndo (bool enabled, const juce::String& description);

    /**
        "Enable Odd Symmetry" / "Disable Odd Symmetry". Enabling is one undo step that also makes
        the curve odd: the base table (and in the harmonic mode the even harmonics), or in the
        spline mode whatever the symmetry listeners change while the step is open.
    */
    void setOddSymmetryEnabledWithUndo (bool enabled, const juce::String& description);

    /** "Zero Even Harmonics": the amounts of harmonics 2, 4, ..., 40 become 0. */
    void zeroEvenHarmonics();

    /** "Apply Harmonics": coefficient i becomes amounts[i] for the leading indices; then onHarmonicsChanged. */
    void applyHarmonics (const std::vector<double>& amounts);

    /**
        Switches to the spline mode as one undo step named by the description: the curve on show
        goes into the base table and, without a coordinator (whose spline mode fits on activation),
        is fitted with anchors unless the spline layer has some. Nothing when already there.
    */
    void enterSplineMode (const juce::String& description);

    /** Publishes a copy of the anchors with tangents by the config's algorithm; records nothing, calls nothing. */
    void setSplineAnchors (const std::vector<dsp_core::SplineAnchor>& anchors, const dsp_core::SplineFitter::FitConfig& config);

    /**
        Brings the curve on show into the base table and fits anchors to it, under odd symmetry to
        its lower half and mirrored. The fit never holds more than config.maxAnchors anchors. On
        success the anchors replace the spline layer's; records nothing.
    */
    void fitSplineFromBase (const dsp_core::SplineFitter::FitConfig& config);

    /** Writes the spline into the base table, renders the base table and empties the spline layer; records nothing. */
    void bakeSplineToBase();

    /** Resets the transfer function and the edit settings, recorded into the transaction the caller began. */
    void initializePreset();

    /**
        For a curve that a host restore put into the model, with the odd-symmetry switch its project
        had. Records nothing. The modes on show first take the arrived anchors and harmonics, then
        the symmetry listeners hear of a changed switch.
    */
    void adoptRestoredCurve (bool oddSymmetry);

private:
    /** Calls a copy, so a callback that replaces itself while it runs stays alive until it returns. */
    template <typename Callback, typename... Args>
    static void notify (const Callback& callback, const Args&... args)
    {
        if (auto copy = callback)
            copy (args...);
    }

    void enforceOddSymmetry();
    bool isInSplineMode() const;
    void bakeHarmonicCurveOnShow();
    void record (Snapshot before, Snapshot after, const juce::String& description, bool joinOpenGesture);
    void notifyChanges (const Snapshot& before, const Snapshot& after);
    void notifyStepCompleted();
    void writeSnapshotToModel (const Snapshot& snapshot);
    void clearRestoringFlagLater();
    void notifySymmetryListeners();

    dsp_core::LayeredTransferFunction& model;
    juce::UndoManager* undoManager;
    IModeCoordinator* modeCoordinator = nullptr;
    SnapshotSampleStore sampleStore;
    TableDomain domain;
    juce::String gestureName;
    bool gestureOpen = false;
    bool restoring = false;
    int pendingRestoreClears = 0;
    int recordingDepth = 0; // executeWithUndo actions running
    BrushSettings brushSettings;
    Handlers::PaintOperationHandler paintHandler;
    Handlers::HarmonicOperationHandler harmonicHandler;
    Services::UnifiedExpressionApplier expressionApplier;
    int lastPaintedIndex = -1;
    GridSnapSettings gridSnapSettings;
    bool oddSymmetryEnabled = true;
    juce::String currentPresetPath;
    juce::ListenerList<SymmetrySettingsListener> symmetryListeners;

    // Messages posted by this controller hold only a weak reference to it; the destructor releases it.
    std::shared_ptr<TransferFunctionController*> liveness;
};

} // namespace transfer_function_editor::Controllers
