/*
 * Tests the controller's undo core: the history limit, gestures that group edits, edits nested
 * inside a recorded edit, and work with no undo manager. It also checks callback order, the state
 * command's rule that its first perform changes nothing, and restoreSnapshot. For restoreSnapshot
 * it covers notification order, version bumps, the restoring flag, mode inference and clearing of
 * the spline layer. drainPostedMessages posts a marker message and pumps the JUCE message loop
 * until the marker runs, so tests can observe state after the controller's posted messages are
 * done.
 */
#include "ControllerRig.h"

#include "editing/MagicCommandExecutor.h"
#include "editing/TransferFunctionStateCommand.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <memory>
#include <new>

using test_support::ControllerRig;
using test_support::EditingMode;
using test_support::TransferFunctionController;
using transfer_function_editor::Snapshot;
using transfer_function_editor::Controllers::TransferFunctionStateCommand;
using transfer_function_editor::Services::MagicCommandExecutor;
using RenderMode = dsp_core::LayeredTransferFunction::RenderMode;

namespace
{
// Records one step named "Invert".
void invert (ControllerRig& rig)
{
    MagicCommandExecutor (rig.controller).executeInvert();
}

/** Dispatches messages until everything posted before this call has run. */
void drainPostedMessages()
{
    // Messages run in the order they were posted, so once this marker has run, every message
    // posted before it has run as well.
    bool reached = false;
    juce::MessageManager::callAsync ([&reached]
                                     { reached = true; });
    // The test fails here if runMessageLoopUntil returns false before the marker runs.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&reached]
                                                    { return reached; }));
}

//==============================================================================
TEST (ControllerUndoCore, KeepsTheFiftyNewestTransactions)
{
    ControllerRig rig;
    std::vector<Snapshot> states { rig.controller.captureSnapshot() };
    // Fifty-one edits, each writing a different index, so every snapshot in states differs.
    // states[0] is the initial state and states[k] is the state after edit k.
    for (int edit = 1; edit <= 51; ++edit)
    {
        rig.controller.executeWithUndo ("Edit " + juce::String (edit), [&rig, edit]
                                        { rig.model->setBaseLayerValue (edit, 0.5); });
        states.push_back (rig.controller.captureSnapshot());
    }

    // Only fifty steps are kept. Index 0 is the newest ("Edit 51") and index 49 is "Edit 2", so
    // "Edit 1" has been dropped.
    ASSERT_EQ (rig.undoSteps(), 50);
    EXPECT_EQ (rig.undoManager.getUndoDescriptions()[0], "Edit 51");
    EXPECT_EQ (rig.undoManager.getUndoDescriptions()[49], "Edit 2");

    while (rig.controller.undo())
    {
    }

    // Because "Edit 1" can no longer be undone, undoing everything stops at the state after it,
    // states[1], not at states[0].
    EXPECT_TRUE (rig.controller.captureSnapshot() == states[1]);
}

TEST (ControllerUndoCore, EditsInsideAGestureUndoAsOneStepUnderItsName)
{
    ControllerRig rig;
    const auto before = rig.controller.captureSnapshot();

    // The invert, the expression and the normalize inside the gesture collapse into one step named
    // "Shape Curve". The invert after endGesture is a separate step.
    rig.controller.beginGesture ("Shape Curve");
    invert (rig);
    ASSERT_TRUE (rig.controller.applyUnifiedExpression ("tanh(3x) ; 1/n").success);
    MagicCommandExecutor (rig.controller).executeNormalize();
    rig.controller.endGesture (true);
    invert (rig);

    // Descriptions are listed newest first.
    EXPECT_EQ (rig.undoManager.getUndoDescriptions(), juce::StringArray ({ "Invert", "Shape Curve" }));

    ASSERT_TRUE (rig.controller.undo());
    ASSERT_TRUE (rig.controller.undo());
    EXPECT_TRUE (rig.controller.captureSnapshot() == before);
    // Two undos empty the history, which shows the gesture really was a single step.
    EXPECT_FALSE (rig.controller.canUndo());
}

TEST (ControllerUndoCore, PushStateCommandInsideAGestureRecordsAStepOfItsOwn)
{
    ControllerRig rig;
    rig.controller.beginGesture ("Shape Curve");
    invert (rig);

    const auto strokeStart = rig.controller.captureSnapshot();
    rig.model->setBaseLayerValue (100, 0.25);
    // Inside an open gesture, pushStateCommand still records its own step; it is listed above
    // "Shape Curve".
    rig.controller.pushStateCommand (strokeStart, "Paint Stroke");
    rig.controller.endGesture (true);

    EXPECT_EQ (rig.undoManager.getUndoDescriptions(), juce::StringArray ({ "Paint Stroke", "Shape Curve" }));
}

TEST (ControllerUndoCore, AChangeMadeInsideARecordedEditBelongsToIt)
{
    // A mode that, when the coordinator switches to it, records an edit of its own (as the spline
    // mode does when it makes its anchors symmetric).
    ControllerRig rig (true);
    // Switching to Draw runs an invert, which would record a step of its own if it were not
    // nested.
    rig.coordinator.onSwitch = [&rig] (EditingMode mode)
    {
        if (mode == EditingMode::Draw)
            invert (rig);
    };
    const auto before = rig.controller.captureSnapshot();

    rig.controller.executeWithUndo ("Switch to Paint Mode", [&rig]
                                    { rig.coordinator.setEditingMode (EditingMode::Draw); });

    // The nested invert is absorbed into the outer step, so one undo reverses both the switch and
    // the invert.
    EXPECT_EQ (rig.undoManager.getUndoDescriptions(), juce::StringArray ({ "Switch to Paint Mode" }));
    ASSERT_TRUE (rig.controller.undo());
    EXPECT_TRUE (rig.controller.captureSnapshot() == before);
}

TEST (ControllerUndoCore, WithoutAnUndoManagerEditsApplyAndNotifyButRecordNothing)
{
    auto model = test_support::makeStandardModel();
    // With a null undo manager, edits still change the model and fire callbacks.
    TransferFunctionController controller (*model, nullptr);
    test_support::CallbackLog log;
    log.attach (controller);

    ASSERT_TRUE (controller.applyUnifiedExpression ("1/n").success);

    EXPECT_EQ (model->getCoefficient (0), 1.0);
    // This expression fires the harmonics callback twice and never fires the state callback.
    EXPECT_EQ (log.events, (std::vector<std::string> { "harmonics", "harmonics" }));
    EXPECT_FALSE (controller.canUndo());
    EXPECT_FALSE (controller.undo());
}

TEST (ControllerUndoCore, EditsCallTheCallbacksOfWhatChangedThenTheStateCallback)
{
    ControllerRig rig;
    rig.log.attach (rig.controller);

    // One recorded edit that changes the harmonics, normalization, spline anchors and render mode
    // together.
    rig.controller.executeWithUndo ("Edit", [&rig]
                                    {
                                        rig.model->setCoefficient (3, 0.5);
                                        rig.model->setNormalizationEnabled (false);
                                        rig.model->getSplineLayer().setAnchors ({ { -1.0, -1.0, false, 1.0 }, { 1.0, 1.0, false, 1.0 } });
                                        rig.model->setRenderMode (RenderMode::Spline); });

    // Callbacks fire for each changed part, with spline layer and anchors before harmonics and
    // normalization, and the state callback last. Grid and symmetry stay silent because they did
    // not change.
    EXPECT_EQ (rig.log.events, (std::vector<std::string> { "splineLayer:on", "anchors:2", "harmonics", "normalization", "state" }));
}

//==============================================================================
TEST (ControllerStateCommand, FirstPerformLeavesTheEditAloneLaterPerformsRestoreTheAfterState)
{
    ControllerRig rig;
    const auto before = rig.controller.captureSnapshot();
    invert (rig);
    const auto after = rig.controller.captureSnapshot();
    rig.undoManager.clearUndoHistory();

    // The command is built from before and after snapshots directly, with no undo manager, so
    // perform and undo can be called by hand.
    TransferFunctionStateCommand command (rig.controller, before, after, "Invert");
    rig.model->setBaseLayerValue (7, 0.125); // a later change the first perform must not undo
    const auto current = rig.controller.captureSnapshot();

    // The first perform leaves the current state alone, including the later write to index 7.
    EXPECT_TRUE (command.perform());
    EXPECT_TRUE (rig.controller.captureSnapshot() == current);
    EXPECT_FALSE (rig.controller.isRestoring());

    // Later undo and perform calls restore the before and after snapshots exactly.
    EXPECT_TRUE (command.undo());
    EXPECT_TRUE (rig.controller.captureSnapshot() == before);
    EXPECT_TRUE (command.perform());
    EXPECT_TRUE (rig.controller.captureSnapshot() == after);
    EXPECT_EQ (command.getSizeInUnits(), 1);
    // Size 1 and no coalescing, so each command is its own undo unit.
    EXPECT_EQ (command.createCoalescedAction (&command), nullptr);
}

//==============================================================================
TEST (ControllerRestore, NotifiesInOrderAndTheActivatedModeSeesTheRestoredState)
{
    ControllerRig rig (true);
    // Sets up a target state that differs from the initial one in mode, render mode, anchors,
    // normalization, coefficient 2, grid and preset path.
    rig.coordinator.mode = EditingMode::Spline;
    rig.model->getSplineLayer().setAnchors ({ { -1.0, -1.0, false, 1.0 }, { 0.0, 0.3, false, 1.0 }, { 1.0, 1.0, false, 1.0 } });
    rig.model->setRenderMode (RenderMode::Spline);
    rig.model->setNormalizationEnabled (false);
    rig.model->setCoefficient (2, 0.4);
    rig.controller.getGridSnapSettings().step = 0.125;
    rig.controller.getGridSnapSettings().enabled = true;
    rig.controller.setCurrentPresetPath ("/presets/Warm.tfunc");
    const auto target = rig.controller.captureSnapshot();

    // away undoes every one of those differences, and also turns odd symmetry off.
    auto away = target;
    away.editingMode = static_cast<int32_t> (EditingMode::Harmonic);
    away.renderMode = static_cast<int32_t> (RenderMode::Harmonic);
    away.splineLayerActive = false;
    away.splineAnchors.clear();
    away.normalizationEnabled = true;
    away.harmonicCoefficients[2] = 0.0;
    away.gridStep = 0.25;
    away.gridSnapEnabled = false;
    away.oddSymmetryEnabled = false;
    away.presetPath = {};
    rig.controller.restoreSnapshot (away);
    ASSERT_EQ (rig.coordinator.mode, EditingMode::Harmonic);

    // Attached only after the first restore, so the log holds only the callbacks from restoring
    // target.
    rig.log.attach (rig.controller);
    std::vector<double> coefficientSeenBySwitch;
    bool symmetrySeenBySwitch = false;
    rig.coordinator.onSwitch = [&] (EditingMode mode)
    {
        rig.log.events.push_back ("mode:" + std::to_string (static_cast<int> (mode)));
        coefficientSeenBySwitch.push_back (rig.model->getCoefficient (2));
        symmetrySeenBySwitch = rig.controller.isOddSymmetryEnabled();
    };

    // Symmetry and grid notify first, then the mode switch, then the layer callbacks. The switch
    // already sees coefficient 2 at 0.4 and odd symmetry on, so the model is written before the
    // mode is switched.
    rig.controller.restoreSnapshot (target);

    EXPECT_EQ (rig.log.events, (std::vector<std::string> { "symmetry", "grid", "mode:2", "splineLayer:on", "anchors:3", "harmonics", "normalization" }));
    EXPECT_EQ (coefficientSeenBySwitch, std::vector<double> { 0.4 });
    EXPECT_TRUE (symmetrySeenBySwitch);
    EXPECT_TRUE (rig.controller.captureSnapshot() == target);
    // The preset path that away cleared is brought back too.
    EXPECT_EQ (rig.controller.getCurrentPresetPath(), "/presets/Warm.tfunc");
}

TEST (ControllerRestore, UnchangedFlagsNotifyOnlyTheCallbacksEveryRestoreCalls)
{
    ControllerRig rig;
    const auto current = rig.controller.captureSnapshot();
    rig.log.attach (rig.controller);

    // Restoring the current state again still fires the spline layer, anchors and harmonics
    // callbacks. The flag-driven callbacks (symmetry, grid, normalization) and the state callback
    // stay silent.
    rig.controller.restoreSnapshot (current);

    EXPECT_EQ (rig.log.events, (std::vector<std::string> { "splineLayer:off", "anchors:0", "harmonics" }));
}

TEST (ControllerRestore, RaisesTheVersionOnceForTheStateAndOnceForTheRenderMode)
{
    ControllerRig rig;
    const auto before = rig.controller.captureSnapshot();
    invert (rig);
    const auto version = rig.model->getVersion();

    // Restoring undoes the invert and raises the version by exactly two: once for the state and
    // once for the render mode.
    rig.controller.restoreSnapshot (before);

    EXPECT_EQ (rig.model->getVersion(), version + 2);
    EXPECT_TRUE (rig.controller.captureSnapshot() == before);
}

TEST (ControllerRestore, RestoringFlagStaysSetUntilThePostedMessagesHaveRun)
{
    ControllerRig rig;
    const auto current = rig.controller.captureSnapshot();

    // Two restores in a row; the flag stays set until the messages they posted have all run.
    rig.controller.restoreSnapshot (current);
    rig.controller.restoreSnapshot (current);
    EXPECT_TRUE (rig.controller.isRestoring());

    drainPostedMessages();
    EXPECT_FALSE (rig.controller.isRestoring());
}

TEST (ControllerRestore, PostedMessageOutlivingTheControllerTouchesNothing)
{
    // The controller lives in storage this test owns, so a message writing to it after its
    // destruction shows in the bytes (and under AddressSanitizer the storage is still ours).
    constexpr std::byte pattern { 0xa5 };
    // Aligned raw storage the test owns, large enough for one controller; the controller is built
    // in it with placement new.
    struct alignas (TransferFunctionController) Storage
    {
        std::array<std::byte, sizeof (TransferFunctionController)> bytes;
    };
    auto storage = std::make_unique<Storage>();
    auto model = test_support::makeStandardModel();
    juce::UndoManager undoManager;

    auto* controller = new (storage->bytes.data()) TransferFunctionController (*model, &undoManager);
    controller->restoreSnapshot (controller->captureSnapshot());
    ASSERT_TRUE (controller->isRestoring());
    // Destroyed by hand while its posted message is still pending, then overwritten with a known
    // pattern.
    controller->~TransferFunctionController();
    storage->bytes.fill (pattern);

    drainPostedMessages();

    // Any write made after destruction by the late message would change one of these bytes.
    for (const auto b : storage->bytes)
        ASSERT_EQ (b, pattern);
}

TEST (ControllerRestore, CaptureWithoutACoordinatorNamesTheModeByTheSplineLayer)
{
    ControllerRig rig;
    // With no coordinator, the captured mode follows the render mode: Draw when it is not Spline,
    // and Spline when it is.
    EXPECT_EQ (rig.controller.captureSnapshot().editingMode, static_cast<int32_t> (EditingMode::Draw));

    rig.model->setRenderMode (RenderMode::Spline);
    EXPECT_EQ (rig.controller.captureSnapshot().editingMode, static_cast<int32_t> (EditingMode::Spline));

    rig.controller.setModeCoordinator (&rig.coordinator);
    rig.coordinator.mode = EditingMode::Equation;
    // Once a coordinator is attached, its mode is captured regardless of the render mode.
    EXPECT_EQ (rig.controller.captureSnapshot().editingMode, static_cast<int32_t> (EditingMode::Equation));
}

TEST (ControllerRestore, ASnapshotOutsideTheSplineModeClearsTheSplineLayer)
{
    ControllerRig rig;
    // Captured in the initial state, which has no spline layer.
    const auto withoutSpline = rig.controller.captureSnapshot();
    rig.model->getSplineLayer().setAnchors ({ { -1.0, -1.0, false, 1.0 }, { 1.0, 1.0, false, 1.0 } });

    // Restoring a snapshot whose mode is not Spline empties the anchors set after the capture.
    rig.controller.restoreSnapshot (withoutSpline);

    EXPECT_TRUE (rig.model->getSplineLayer().getAnchors().empty());
}
} // namespace
