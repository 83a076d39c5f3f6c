/*
 * Runs undoable edits of the transfer function as pairs of snapshots. executeWithUndo and
 * pushStateCommand capture the state before and after and compare the two. When they differ, a
 * TransferFunctionStateCommand goes to the juce::UndoManager, either joining an open gesture or as
 * its own transaction. restoreSnapshot writes a snapshot back into the model and the controller's
 * settings, then tells the editor through the on... callbacks. isRestoring() stays true until
 * posted messages clear it.
 */
#include "editing/TransferFunctionController.h"

#include "editing/TransferFunctionStateCommand.h"

#include <algorithm>
#include <cmath>

namespace transfer_function_editor::Controllers
{

namespace
{
    using RenderMode = dsp_core::LayeredTransferFunction::RenderMode;

    constexpr int maxStoredTransactions = 50;
    // Matches the snapshot tolerance, so restore only reports a grid change that equality would
    // also count.
    constexpr double gridStepTolerance = 1e-9;

    /** Counts the running recordings; the count drops again however the action ends. */
    struct RecordingScope
    {
        explicit RecordingScope (int& depthToCount)
            : depth (depthToCount) { ++depth; }
        ~RecordingScope() { --depth; }
        RecordingScope (const RecordingScope&) = delete;
        RecordingScope& operator= (const RecordingScope&) = delete;
        int& depth;
    };
} // namespace

// brushSettings and domain are declared before paintHandler, so they already exist when it takes
// them. The lambdas read oddSymmetryEnabled on each call, so later toggles reach the handlers.
TransferFunctionController::TransferFunctionController (dsp_core::LayeredTransferFunction& modelToEdit, juce::UndoManager* undoManagerToUse)
    : model (modelToEdit)
    , undoManager (undoManagerToUse)
    , domain { modelToEdit.getTableSize(), modelToEdit.getMinX(), modelToEdit.getMaxX() }
    , paintHandler (model, brushSettings, domain, [this]
                    { return oddSymmetryEnabled; })
    , harmonicHandler (model)
    , expressionApplier (model, [this]
                         { return oddSymmetryEnabled; })
    , liveness (std::make_shared<TransferFunctionController*> (this))
{
    // One unit per command: the undo manager keeps the 50 newest transactions.
    if (undoManager != nullptr)
        undoManager->setMaxNumberOfStoredUnits (maxStoredTransactions, maxStoredTransactions);
}

TransferFunctionController::~TransferFunctionController()
{
    // Expires every weak reference held by posted clear messages, so they do nothing once this
    // controller is gone.
    liveness.reset();
}

void TransferFunctionController::addSymmetrySettingsListener (SymmetrySettingsListener* listener)
{
    symmetryListeners.add (listener);
}

void TransferFunctionController::removeSymmetrySettingsListener (SymmetrySettingsListener* listener)
{
    symmetryListeners.remove (listener);
}

void TransferFunctionController::notifySymmetryListeners()
{
    // GCC takes the list's on-stack iterator guard for a dangling pointer.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdangling-pointer")
    symmetryListeners.call ([] (SymmetrySettingsListener& l)
                            { l.symmetrySettingsChanged(); });
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

//==============================================================================
Snapshot TransferFunctionController::captureSnapshot()
{
    Snapshot s;
    s.version = Snapshot::currentVersion;
    s.tableSize = model.getTableSize();
    // The timestamp is ignored by equality, so two captures of the same state still compare equal.
    s.timestampMs = juce::Time::currentTimeMillis();

    for (size_t i = 0; i < s.harmonicCoefficients.size(); ++i)
        s.harmonicCoefficients[i] = model.getCoefficient (static_cast<int> (i));

    // Anchors are captured only in spline mode; otherwise the list stays empty, and anchor changes
    // outside spline mode never count as edits.
    s.splineLayerActive = model.getRenderMode() == RenderMode::Spline;
    if (s.splineLayerActive)
        s.splineAnchors = model.getSplineLayer().getAnchors();

    s.oddSymmetryEnabled = oddSymmetryEnabled;
    s.gridStep = gridSnapSettings.step;
    s.gridSnapEnabled = gridSnapSettings.enabled;
    s.brushParameters = brushSettings.getParameters();
    s.brushType = brushSettings.getType();
    s.brushSize = brushSettings.getSize();
    s.presetPath = currentPresetPath;
    s.normalizationEnabled = model.isNormalizationEnabled();
    s.renderMode = static_cast<int32_t> (model.getRenderMode());

    // Without a coordinator, the editing mode is derived from the render mode.
    if (modeCoordinator != nullptr)
        s.editingMode = static_cast<int32_t> (modeCoordinator->getEditingMode());
    else
        s.editingMode = static_cast<int32_t> (s.splineLayerActive ? EditingMode::Spline : EditingMode::Draw);

    // Identical tables share one stored copy across snapshots. The snapshot keeps the key and the
    // reference that keeps the copy alive.
    auto stored = sampleStore.store (model.getBaseLayerSamples());
    s.baseLayerHash = stored.key;
    s.baseLayer = std::move (stored.table);
    return s;
}

void TransferFunctionController::writeSnapshotToModel (const Snapshot& snapshot)
{
    // One batch: the whole table is written, and the watchers should see one new version, not thousands.
    const dsp_core::LayeredTransferFunction::BatchScope batch (model);

    for (size_t i = 0; i < snapshot.harmonicCoefficients.size(); ++i)
        model.setCoefficient (static_cast<int> (i), snapshot.harmonicCoefficients[i]);

    // The key is tried first, with the snapshot's own table as the fallback. With neither, the
    // base table is left as it is.
    auto table = sampleStore.lookup (snapshot.baseLayerHash);
    if (table == nullptr)
        table = snapshot.baseLayer;
    if (table != nullptr)
    {
        // Writes no more than the snapshot's size and the table's length. A 16384-entry table with
        // tableSize 8192 writes 8192 values, and a negative size writes none.
        const auto count = std::min (static_cast<size_t> (std::max (snapshot.tableSize, 0)), table->size());
        for (size_t i = 0; i < count; ++i)
            model.setBaseLayerValue (static_cast<int> (i), (*table)[i]);
    }

    model.setRenderMode (snapshot.splineLayerActive ? RenderMode::Spline : RenderMode::Base);
    model.getSplineLayer().setAnchors (snapshot.splineLayerActive ? snapshot.splineAnchors : std::vector<dsp_core::SplineAnchor> {});
    model.bumpVersion();

    model.setNormalizationEnabled (snapshot.normalizationEnabled);
}

void TransferFunctionController::restoreSnapshot (const Snapshot& snapshot)
{
    restoring = true;

    // Computed before anything is written, because the writes below overwrite the old values these
    // compare against.
    const bool symmetryChanged = oddSymmetryEnabled != snapshot.oddSymmetryEnabled;
    const bool gridChanged = std::abs (gridSnapSettings.step - snapshot.gridStep) > gridStepTolerance
                             || gridSnapSettings.enabled != snapshot.gridSnapEnabled;
    const bool normalizationChanged = model.isNormalizationEnabled() != snapshot.normalizationEnabled;

    writeSnapshotToModel (snapshot);

    oddSymmetryEnabled = snapshot.oddSymmetryEnabled;
    gridSnapSettings.step = snapshot.gridStep;
    gridSnapSettings.enabled = snapshot.gridSnapEnabled;
    // restore() reports whether type, size or parameters changed; only then is the callback
    // called.
    const bool brushChanged = brushSettings.restore (snapshot.brushType, snapshot.brushSize, snapshot.brushParameters);
    currentPresetPath = snapshot.presetPath;

    if (symmetryChanged)
        notifySymmetryListeners();
    if (gridChanged)
        notify (onGridSettingsChanged);
    if (brushChanged)
        notify (onBrushSettingsChanged);

    // The mode being activated sees the restored model and settings.
    if (modeCoordinator != nullptr)
        modeCoordinator->setEditingMode (static_cast<EditingMode> (snapshot.editingMode));

    // Set after the coordinator switch, so the snapshot's render mode holds whatever
    // setEditingMode did.
    model.setRenderMode (static_cast<RenderMode> (snapshot.renderMode));

    // Spline, anchor and harmonic callbacks are called on every restore, changed or not.
    notify (onSplineLayerChanged, snapshot.splineLayerActive);
    notify (onSplineAnchorsChanged, snapshot.splineLayerActive ? snapshot.splineAnchors : std::vector<dsp_core::SplineAnchor> {});
    notify (onHarmonicsChanged);
    if (normalizationChanged)
        notify (onNormalizationChanged);

    // Not cleared here, so callbacks and messages queued during this restore still see restoring
    // as true.
    clearRestoringFlagLater();
}

void TransferFunctionController::clearRestoringFlagLater()
{
    // Counts overlapping restores. Two restores in one event give 2; the first message leaves 1
    // and still restoring, and the second reaches 0 and clears the flag.
    ++pendingRestoreClears;

    const auto finishOne = [] (TransferFunctionController& controller)
    {
        if (--controller.pendingRestoreClears == 0)
            controller.restoring = false;
    };

    // The message may run after this controller is gone: it holds only a weak reference.
    const std::weak_ptr<TransferFunctionController*> weak = liveness;
    // callAsync returns false when it could not post the message.
    const bool posted = juce::MessageManager::callAsync ([weak, finishOne]
                                                         {
                                                             if (const auto self = weak.lock())
                                                                 finishOne (**self); });

    // Without a message loop there is nothing to wait for.
    if (! posted)
        finishOne (*this);
}

//==============================================================================
void TransferFunctionController::executeWithUndo (const juce::String& description, const std::function<void()>& action)
{
    if (recordingDepth > 0)
    {
        // Part of the edit being recorded: its snapshots already cover this change.
        action();
        return;
    }

    // Captured outside the scope, so only the action itself counts as nested.
    auto before = captureSnapshot();
    {
        const RecordingScope scope (recordingDepth);
        action();
    }
    auto after = captureSnapshot();
    after.description = description;

    // Nothing changed: no callbacks and no undo step.
    if (before == after)
        return;

    // Change callbacks run before record, so listeners have updated before onStateChanged.
    notifyChanges (before, after);
    record (std::move (before), std::move (after), description, true);
}

void TransferFunctionController::pushStateCommand (const Snapshot& before, const juce::String& description)
{
    // Never joins an open gesture and calls no change callbacks, only the step-completed pair once
    // recorded.
    auto after = captureSnapshot();
    after.description = description;

    if (before == after)
        return;

    record (before, std::move (after), description, false);
}

void TransferFunctionController::notifyChanges (const Snapshot& before, const Snapshot& after)
{
    if (before.splineLayerActive != after.splineLayerActive)
        notify (onSplineLayerChanged, after.splineLayerActive);

    // Exact comparison, tangents included.
    if (after.splineLayerActive && before.splineAnchors != after.splineAnchors)
        notify (onSplineAnchorsChanged, after.splineAnchors);

    // Exact element-wise comparison.
    if (before.harmonicCoefficients != after.harmonicCoefficients)
        notify (onHarmonicsChanged);

    if (before.normalizationEnabled != after.normalizationEnabled)
        notify (onNormalizationChanged);
}

void TransferFunctionController::record (Snapshot before, Snapshot after, const juce::String& description, bool joinOpenGesture)
{
    // The undo manager refuses actions while it undoes or redoes; such a change is part of that step.
    if (undoManager == nullptr || undoManager->isPerformingUndoRedo())
        return;

    // perform() takes ownership of the command, so it is never deleted here.
    auto* command = new TransferFunctionStateCommand (*this, std::move (before), std::move (after), description);

    bool recorded = false;
    // Joins the transaction that beginGesture opened.
    if (joinOpenGesture && gestureOpen)
    {
        recorded = undoManager->perform (command);
    }
    else
    {
        undoManager->beginNewTransaction (description);
        recorded = undoManager->perform (command);
        // The transaction is closed at once, so a later action cannot merge into this undo step.
        undoManager->beginNewTransaction(); // nothing later joins this step
    }

    // perform() returns false when the command failed to perform; then no step callbacks run.
    if (recorded)
        notifyStepCompleted();
}

void TransferFunctionController::notifyStepCompleted()
{
    notify (onStateChanged);
    notify (onStepCompleted);
}

void TransferFunctionController::beginGesture (const juce::String& name)
{
    // Opening a gesture while one is open closes the first one.
    if (gestureOpen)
        endGesture (true);

    if (undoManager != nullptr)
        undoManager->beginNewTransaction (name);

    gestureOpen = true;
    gestureName = name;
}

void TransferFunctionController::endGesture (bool startNewTransaction)
{
    // The flag is unused: a closed gesture always starts a fresh transaction.
    juce::ignoreUnused (startNewTransaction);

    if (! gestureOpen)
        return;

    gestureOpen = false;
    gestureName = {};

    // Closed either way: an action that others record later (a host parameter) must not join the gesture.
    if (undoManager != nullptr)
        undoManager->beginNewTransaction();
}

//==============================================================================
bool TransferFunctionController::canUndo() const
{
    return undoManager != nullptr && undoManager->canUndo();
}

bool TransferFunctionController::canRedo() const
{
    return undoManager != nullptr && undoManager->canRedo();
}

bool TransferFunctionController::undo()
{
    // Step callbacks run only when the manager actually undid something.
    if (undoManager == nullptr || ! undoManager->undo())
        return false;

    notifyStepCompleted();
    return true;
}

bool TransferFunctionController::redo()
{
    if (undoManager == nullptr || ! undoManager->redo())
        return false;

    notifyStepCompleted();
    return true;
}

//==============================================================================
TransferFunctionController::UnifiedExpressionResult TransferFunctionController::applyUnifiedExpression (const juce::String& text)
{
    UnifiedExpressionResult result;
    // result is written by reference inside the action, which executeWithUndo runs synchronously.
    executeWithUndo ("Apply Unified Expression", [&]
                     { result = expressionApplier.apply (text); });

    // Called on every success, whether or not a step was recorded or notifyChanges already called
    // it.
    if (result.success)
        notify (onHarmonicsChanged);

    return result;
}

} // namespace transfer_function_editor::Controllers
