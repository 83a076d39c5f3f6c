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
    std::function<void()> onHarmonicsChanged;
    std::function<void (bool active)> onSplineLayerChanged;
    std::function<void (const std::vector<dsp_core::SplineAnchor>&)> onSplineAnchorsChanged;
    std::function<void()> onGridSettingsChanged;
    std::function<void()> onNormalizationChanged;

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
    void endGesture (bool startNewTransaction);

    bool canUndo() const;
    bool canRedo() const;
    bool undo();
    bool redo();

    //==============================================================================
    /** Applies "f(x)", "f(n)" or "f(x) ; f(n)" as one undo step "Apply Unified Expression"; the message explains a failure. */
    UnifiedExpressionResult applyUnifiedExpression (const juce::String& text);

private:
    void record (Snapshot before, Snapshot after, const juce::String& description, bool joinOpenGesture);
    void notifyChanges (const Snapshot& before, const Snapshot& after);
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
