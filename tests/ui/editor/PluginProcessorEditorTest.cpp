/*
 * Checks the plug-in's editor window against a prepared processor: shortcut keys, the undo and
 * redo buttons, settings changed elsewhere, the input meter's hold and fall, idle repainting,
 * layout at several sizes, restores, the logo-held game, closing and reopening, and whether
 * partial repaints match a full paint. EditorTestAccess reaches private editor members so a test
 * can step the display or read a part directly. The EditorWindow fixture prepares the processor,
 * then opens the editor, and destroys the editor and clears the global modifier keys on teardown.
 * Clicks and many state updates are posted, so most tests pump the message loop until a condition
 * holds; the meter tests call the display tick by hand instead.
 */
#include "ui/editor/PluginProcessorEditor.h"

#include "harness/MouseEvents.h"
#include "harness/PaintRecorder.h"
#include "harness/RepaintCounter.h"
#include "harness/Snapshot.h"
#include "support/AllocationCounter.h"
#include "support/MessageLoop.h"
#include "support/TemporaryPresetFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <ostream>
#include <thread>

/** Reaches the editor's private parts that the window's behaviour rests on. */
struct EditorTestAccess
{
    // Runs one display update synchronously, so a meter test controls exactly how many ticks pass;
    // no message loop is needed.
    static void tick (PluginProcessorEditor& e) { e.updateVisualizer(); }
    // The held level before the display limits it: TheMeterShowsAtMostOneAndAHalf reads 2.0 here
    // while the visualizer gets 1.5.
    static double meterLevel (const PluginProcessorEditor& e) { return e.meterLevel; }
    static transfer_function_editor::TransferFunctionPanel& panel (PluginProcessorEditor& e) { return *e.transferFunctionPanel; }
    static ui_core::MultiLayerLogoButton& logo (PluginProcessorEditor& e) { return *e.logoButton; }
    static ui_core::IconButton& undoButton (PluginProcessorEditor& e) { return *e.undoButton; }
    static ui_core::IconButton& redoButton (PluginProcessorEditor& e) { return *e.redoButton; }
    static transfer_function_editor::TamskSkiGameOverlay& ski (PluginProcessorEditor& e) { return *e.skiOverlay; }
    static juce::Component& topStrip (PluginProcessorEditor& e) { return *e.topStrip; }
    static juce::Component& settingsStrip (PluginProcessorEditor& e) { return *e.settingsStrip; }
    static juce::Component& tooltip (PluginProcessorEditor& e) { return *e.tooltipPanel; }
    static ui_core::InlineComboBox& oversampling (PluginProcessorEditor& e) { return *e.oversamplingCombo; }
    static ui_core::InlineToggleButton& dcBlock (PluginProcessorEditor& e) { return *e.dcBlockToggle; }
    static Gui::PresetPanel& presets (PluginProcessorEditor& e) { return *e.presetPanel; }
    static ui_core::MixerDisplay& mixerReadout (PluginProcessorEditor& e) { return *e.mixerDisplay; }
};

namespace
{
using transfer_function_editor::EditingMode;
using RenderMode = dsp_core::LayeredTransferFunction::RenderMode;

/** A prepared processor (its timers running on this thread's message loop) and its editor. */
class EditorWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Preparing first gives the input ring its channels; EditorBeforePrepare shows it has none
        // until prepareToPlay runs.
        processor.prepareToPlay (48000.0, 512);
        editor = std::make_unique<PluginProcessorEditor> (processor);
    }

    void TearDown() override
    {
        // The editor goes before the processor and the preset folders, which are members destroyed
        // after TearDown returns.
        editor.reset();
        // currentModifiers is process-wide; KeysAreIgnoredWhileAMouseButtonIsHeld sets it, and
        // leaving it set would make later key tests see a held button.
        juce::ModifierKeys::currentModifiers = {};
    }

    auto& controller() { return *processor.controller; }
    // Undo descriptions, most recent first; comparing two of these checks both the count and the
    // names of the steps.
    juce::StringArray transactions() { return processor.undoManager.getUndoDescriptions(); }

    /** Clicks a button of the panel and waits for the processor to take the mode it selects (clicks are posted). */
    void chooseMode (const char* buttonName, EditingMode mode)
    {
        // triggerClick is posted, so the mode only reaches the processor once the loop below runs.
        EditorTestAccess::panel (*editor).findButton (buttonName)->triggerClick();
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&]
                                                        { return processor.editingMode.load() == static_cast<int> (mode); }));
    }

    /** One recorded edit of the curve. */
    void editTheCurve() { controller().setNormalizationEnabledWithUndo (! controller().getModel().isNormalizationEnabled(), {}); }

    /** One block into the input meter's ring holding a single sample of the given size. */
    void feedPeak (double peak)
    {
        // Two channels of 64 samples, all zero except one, so the block's peak is exactly the
        // given value on channel 0.
        juce::AudioBuffer<double> block (2, 64);
        block.clear();
        block.setSample (0, 10, peak);
        processor.inputRingBuffer.write (block);
    }

    // Declared before the processor so it is built first; the processor's constructor takes its
    // locations.
    test_support::TemporaryPresetFolders presetFolders;
    PluginAudioProcessor processor { presetFolders.locations() };
    std::unique_ptr<PluginProcessorEditor> editor;
};

//==============================================================================
struct KeyCase
{
    const char* name;
    int keyCode;
    juce::ModifierKeys mods;
    // True: two curve edits are made and one undone before the key, so both undo and redo have a
    // step to take.
    bool withHistory; // one edit undone... see below
    bool expectConsumed;
    // Compared as a string in the test; anything not listed falls into the final branch, which
    // expects no change.
    const char* expectedEffect; // "undo", "redo", "snap", "init", "none"
};

class EditorKeys : public EditorWindow, public ::testing::WithParamInterface<KeyCase>
{
};

// Modifier flags for the key table; combined with | for two-modifier rows.
constexpr auto ctrl = juce::ModifierKeys::ctrlModifier;
constexpr auto shift = juce::ModifierKeys::shiftModifier;
constexpr auto alt = juce::ModifierKeys::altModifier;

TEST_P (EditorKeys, ActAsTheTableSays)
{
    const auto& row = GetParam();
    if (row.withHistory)
    {
        // Two edits, one of them undone: both undo and redo have something to do.
        editTheCurve();
        editTheCurve();
        // After this the history holds one undo step and one redo step.
        ASSERT_TRUE (controller().undo());
    }
    const auto undoBefore = transactions();
    const bool snapBefore = controller().getGridSnapSettings().enabled;

    // keyPressed returns whether the editor consumed the key; the row says whether it should, so
    // an unhandled key passes on to the host.
    EXPECT_EQ (editor->keyPressed (juce::KeyPress (row.keyCode, row.mods, 0), editor.get()), row.expectConsumed);

    const juce::String effect (row.expectedEffect);
    // Undo moves the newest step off the undo list, so its length drops by one; redo puts one
    // back.
    if (effect == "undo")
        EXPECT_EQ (transactions().size(), undoBefore.size() - 1);
    else if (effect == "redo")
        EXPECT_EQ (transactions().size(), undoBefore.size() + 1);
    else if (effect == "snap")
    {
        EXPECT_NE (controller().getGridSnapSettings().enabled, snapBefore);
        // The step is named for the new state: when snap was on before, the press disables it and
        // records "Disable Grid Snap".
        EXPECT_EQ (processor.undoManager.getUndoDescription(), snapBefore ? "Disable Grid Snap" : "Enable Grid Snap");
    }
    else if (effect == "init")
        EXPECT_EQ (processor.undoManager.getUndoDescription(), "Initialize Preset");
    else
    {
        // No effect: the undo list and the snap setting are both exactly as before.
        EXPECT_EQ (transactions(), undoBefore);
        EXPECT_EQ (controller().getGridSnapSettings().enabled, snapBefore);
    }
}

// Upper and lower case letters both act; Ctrl+Y and Ctrl+Shift+Z both redo; with nothing to undo
// or redo the key is not consumed; Alt alone or no modifier leaves Z to the host, while Ctrl+Alt+G
// still snaps.
INSTANTIATE_TEST_SUITE_P (
    Table,
    EditorKeys,
    ::testing::Values (KeyCase { "ctrlZ", 'Z', ctrl, true, true, "undo" },
                       KeyCase { "ctrlLowerZAsX11SendsIt", 'z', ctrl, true, true, "undo" },
                       KeyCase { "ctrlZWithNothingToUndo", 'z', ctrl, false, false, "none" },
                       KeyCase { "ctrlShiftZ", 'Z', ctrl | shift, true, true, "redo" },
                       KeyCase { "ctrlShiftLowerZ", 'z', ctrl | shift, true, true, "redo" },
                       KeyCase { "ctrlShiftZWithNothingToRedo", 'z', ctrl | shift, false, false, "none" },
                       KeyCase { "ctrlY", 'y', ctrl, true, true, "redo" },
                       KeyCase { "ctrlShiftY", 'Y', ctrl | shift, true, true, "redo" },
                       KeyCase { "ctrlYWithNothingToRedo", 'y', ctrl, false, false, "none" },
                       KeyCase { "ctrlG", 'g', ctrl, false, true, "snap" },
                       KeyCase { "ctrlShiftG", 'G', ctrl | shift, false, true, "snap" },
                       KeyCase { "ctrlAltG", 'g', ctrl | alt, false, true, "snap" },
                       KeyCase { "ctrlN", 'n', ctrl, false, true, "init" },
                       KeyCase { "ctrlShiftN", 'N', ctrl | shift, false, true, "init" },
                       KeyCase { "zWithoutCtrl", 'z', {}, true, false, "none" },
                       KeyCase { "altZ", 'z', alt, true, false, "none" },
                       KeyCase { "otherLetter", 'q', ctrl, true, false, "none" }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST_F (EditorWindow, KeysAreIgnoredWhileAMouseButtonIsHeld)
{
    editTheCurve();
    // Pretends the left mouse button is down for every key check that follows.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::leftButtonModifier;

    for (const int key : { 'z', 'y', 'g', 'n' })
        EXPECT_FALSE (editor->keyPressed (juce::KeyPress (key, ctrl, 0), editor.get())) << static_cast<char> (key);
    // Only the edit made above remains: none of the four shortcuts undid, toggled or initialised
    // anything.
    EXPECT_EQ (transactions().size(), 1);

    juce::ModifierKeys::currentModifiers = {};
    // With the button released Ctrl+Z is consumed again, since there is one step to undo.
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress ('z', ctrl, 0), editor.get()));
}

TEST_F (EditorWindow, CtrlGTwiceRestoresTheSnapAndLeavesTwoSteps)
{
    const bool before = controller().getGridSnapSettings().enabled;
    editor->keyPressed (juce::KeyPress ('g', ctrl, 0), editor.get());
    editor->keyPressed (juce::KeyPress ('g', ctrl, 0), editor.get());

    // Two toggles bring the setting back where it started.
    EXPECT_EQ (controller().getGridSnapSettings().enabled, before);
    // Most recent first.
    const juce::StringArray expected = before ? juce::StringArray { "Enable Grid Snap", "Disable Grid Snap" }
                                              : juce::StringArray { "Disable Grid Snap", "Enable Grid Snap" };
    // With snap off at first, the first press records "Enable Grid Snap" and the second "Disable
    // Grid Snap", listed newest first; each press is its own step.
    EXPECT_EQ (transactions(), expected);
}

//==============================================================================
TEST_F (EditorWindow, UndoAndRedoButtonsNameTheStepTheyWouldTake)
{
    auto& undo = EditorTestAccess::undoButton (*editor);
    auto& redo = EditorTestAccess::redoButton (*editor);
    // With no history both buttons start disabled, with bare tooltips.
    EXPECT_FALSE (undo.isEnabled());
    EXPECT_FALSE (redo.isEnabled());
    EXPECT_EQ (undo.getTooltip(), "Undo");
    EXPECT_EQ (redo.getTooltip(), "Redo");

    // One recorded edit; its description is read back to build the expected tooltip.
    controller().setGridSnapEnabledWithUndo (! controller().getGridSnapSettings().enabled, {});
    const auto name = processor.undoManager.getUndoDescription();
    // The buttons follow the history asynchronously, so the loop has to run before they change.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&]
                                                    { return undo.isEnabled(); }));
    // The tooltip is "Undo: " followed by the description of the step the button would undo.
    EXPECT_EQ (undo.getTooltip(), "Undo: " + name);

    undo.triggerClick();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&]
                                                    { return redo.isEnabled() && ! undo.isEnabled(); }));
    EXPECT_EQ (redo.getTooltip(), "Redo: " + name);
    EXPECT_EQ (undo.getTooltip(), "Undo");

    redo.triggerClick();
    // Redoing restores the first state: undo enabled, redo disabled.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&]
                                                    { return undo.isEnabled() && ! redo.isEnabled(); }));
}

TEST_F (EditorWindow, AHostParameterChangeIsAnUnnamedUndoStep)
{
    auto* gain = processor.parameters.getParameter ("outputGain");
    // An unnamed transaction, as a host's change arrives without one.
    processor.undoManager.beginNewTransaction();
    gain->setValueNotifyingHost (0.25f);
    processor.parameters.copyState(); // the framework records the change when it flushes the tree
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&]
                                                    { return EditorTestAccess::undoButton (*editor).isEnabled(); }));
    // The step has an empty name, so the tooltip is the prefix alone.
    EXPECT_EQ (EditorTestAccess::undoButton (*editor).getTooltip(), "Undo: ");
}

TEST_F (EditorWindow, SettingsChangedElsewhereAreMirroredWithoutANewStep)
{
    auto& combo = EditorTestAccess::oversampling (*editor);
    auto& dcBlock = EditorTestAccess::dcBlock (*editor);

    // Both changes come from the processor, not from the controls; the controls must follow them.
    processor.setOversamplingIndexWithUndo (3);
    processor.setDCBlockingEnabledWithUndo (false);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&]
                                                    { return combo.getSelectedId() == 4 && ! dcBlock.getToggleState(); }));
    // Just the two steps the processor calls made; updating the controls recorded none.
    EXPECT_EQ (transactions().size(), 2);

    // Two undos take both settings back to their defaults and leave the undo list empty.
    processor.undoManager.undo();
    processor.undoManager.undo();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&]
                                                    { return combo.getSelectedId() == 1 && dcBlock.getToggleState(); }));
    // Gives any change posted by the controls time to arrive, so an empty list means mirroring the
    // undo added no step.
    test_support::runMessageLoop (20);
    EXPECT_TRUE (transactions().isEmpty());
}

//==============================================================================
TEST_F (EditorWindow, TheMeterHoldsAPeakForTwelveTicksThenFallsByEightPercent)
{
    // The engine's own display timer must not tick in between: no message loop runs here.
    feedPeak (0.5);
    // For twelve ticks after the peak the meter holds 0.5 exactly.
    for (int tick = 0; tick < 12; ++tick)
    {
        EditorTestAccess::tick (*editor);
        EXPECT_DOUBLE_EQ (EditorTestAccess::meterLevel (*editor), 0.5) << "tick " << tick;
    }

    // The thirteenth tick falls by 8 percent: 0.5 × 0.92 = 0.46.
    EditorTestAccess::tick (*editor);
    EXPECT_NEAR (EditorTestAccess::meterLevel (*editor), 0.46, 1e-12);
    // Each further tick falls by the same factor: 0.46 × 0.92 = 0.4232, and the visualizer gets
    // the same level.
    EditorTestAccess::tick (*editor);
    EXPECT_NEAR (EditorTestAccess::meterLevel (*editor), 0.4232, 1e-12);
    EXPECT_NEAR (EditorTestAccess::panel (*editor).getVisualizer().getInputLevel(), 0.4232, 1e-12);

    // Falling to 0.25, then a new peak of 0.3 restarts the hold at 0.3.
    while (EditorTestAccess::meterLevel (*editor) > 0.25)
        EditorTestAccess::tick (*editor);
    // A peak of 0.3 above the falling level starts a new twelve-tick hold at 0.3.
    feedPeak (0.3);
    for (int tick = 0; tick < 12; ++tick)
    {
        EditorTestAccess::tick (*editor);
        EXPECT_DOUBLE_EQ (EditorTestAccess::meterLevel (*editor), 0.3) << "tick " << tick;
    }
    EditorTestAccess::tick (*editor);
    // The first fall after the new hold: 0.3 × 0.92 = 0.276.
    EXPECT_NEAR (EditorTestAccess::meterLevel (*editor), 0.3 * 0.92, 1e-12);
}

TEST_F (EditorWindow, TheMeterShowsAtMostOneAndAHalf)
{
    feedPeak (2.0);
    EditorTestAccess::tick (*editor);
    // The editor keeps the raw peak of 2.0; only the value given to the visualizer is limited to
    // 1.5.
    EXPECT_DOUBLE_EQ (EditorTestAccess::meterLevel (*editor), 2.0);
    EXPECT_DOUBLE_EQ (EditorTestAccess::panel (*editor).getVisualizer().getInputLevel(), 1.5);
}

// A host may open the editor before it prepares the plug-in: the meter's ring has no channels yet.
TEST (EditorBeforePrepare, TheMeterReadsNothingUntilThePlugInIsPrepared)
{
    test_support::TemporaryPresetFolders presetFolders;
    PluginAudioProcessor processor (presetFolders.locations());
    auto editor = std::make_unique<PluginProcessorEditor> (processor);
    // Without prepareToPlay the input ring has no channels.
    ASSERT_EQ (processor.inputRingBuffer.getNumChannels(), 0);

    juce::AudioBuffer<double> block (2, 64);
    block.clear();
    // The peak is on channel 1 this time, so the meter has to read beyond the first channel.
    block.setSample (1, 10, 0.7);
    processor.inputRingBuffer.write (block);
    EditorTestAccess::tick (*editor);
    // A write into a ring with no channels leaves the meter at zero, and the tick reads without
    // failing.
    EXPECT_DOUBLE_EQ (EditorTestAccess::meterLevel (*editor), 0.0);

    processor.prepareToPlay (48000.0, 512);
    // Preparing gives the ring the processor's two channels; the open editor reads the same ring.
    EXPECT_EQ (processor.inputRingBuffer.getNumChannels(), 2);
    processor.inputRingBuffer.write (block);
    EditorTestAccess::tick (*editor);
    // The same block now reaches the meter, which holds the channel-1 peak of 0.7.
    EXPECT_DOUBLE_EQ (EditorTestAccess::meterLevel (*editor), 0.7);
}

TEST_F (EditorWindow, ADisplayTickAllocatesNothingOnceRunning)
{
    // The first tick runs outside the counter, so anything a tick sets up once is not counted.
    EditorTestAccess::tick (*editor);
    // A peak makes the counted ticks hold and then fall, not sit idle at zero.
    feedPeak (0.5);

    test_support::ScopedAllocationCounter counter;
    for (int tick = 0; tick < 20; ++tick)
        EditorTestAccess::tick (*editor);
    // Twenty ticks span the twelve-tick hold and the start of the fall, with no heap allocation.
    EXPECT_EQ (counter.getAllocationCount(), 0u);
}

class IdleEditor : public EditorWindow, public ::testing::WithParamInterface<EditingMode>
{
};

TEST_P (IdleEditor, RepaintsNothing)
{
    // Selects the mode through the restore callback, as a host recall does.
    processor.editingMode = static_cast<int> (GetParam());
    processor.onTransferFunctionRestored();
    test_support::runMessageLoop (300); // the first display ticks bring the curve in

    std::vector<std::pair<juce::Component*, std::unique_ptr<ui_test::RepaintCounter>>> counters;
    // A std::function so the lambda can call itself for each child, giving one counter per
    // component in the tree.
    std::function<void (juce::Component&)> watch = [&] (juce::Component& c)
    {
        counters.emplace_back (&c, std::make_unique<ui_test::RepaintCounter> (c));
        for (auto* child : c.getChildren())
            watch (*child);
    };
    watch (*editor);
    for (auto& entry : counters)
        entry.second->reset(); // installing a probe repaints its component's parents

    test_support::runMessageLoop (500); // about 60 display ticks, 30 editor ticks, 5 help-line polls
    for (const auto& [component, counter] : counters)
        EXPECT_EQ (counter->count(), 0) << typeid (*component).name() << " \"" << component->getName() << "\"";
}

std::string modeName (const ::testing::TestParamInfo<EditingMode>& info)
{
    // Indexed by the enum's value in the order Draw, Harmonic, Spline, Equation, the same order as
    // the panel's button names.
    static const char* const names[] { "draw", "harmonic", "spline", "equation" };
    return names[static_cast<int> (info.param)];
}

INSTANTIATE_TEST_SUITE_P (Modes, IdleEditor, ::testing::Values (EditingMode::Draw, EditingMode::Harmonic, EditingMode::Spline, EditingMode::Equation), modeName);

//==============================================================================
struct SizeCase
{
    const char* name;
    int width, height;
    int panelHeight;
};

class EditorLayout : public EditorWindow, public ::testing::WithParamInterface<SizeCase>
{
};

TEST_P (EditorLayout, StacksHeaderPanelHelpLineAndSettings)
{
    const auto& row = GetParam();
    editor->setSize (row.width, row.height);

    // The top strip is always 50 pixels high across the full width.
    EXPECT_EQ (EditorTestAccess::topStrip (*editor).getBounds(), juce::Rectangle<int> (0, 0, row.width, 50));
    // The panel takes what is left: for 518 × 647, 647 − 50 − 12 − 40 = 545; each case's
    // panelHeight is its height minus 102.
    EXPECT_EQ (EditorTestAccess::panel (*editor).getBounds(), juce::Rectangle<int> (0, 50, row.width, row.panelHeight));
    // The 12-pixel help line sits directly under the panel.
    EXPECT_EQ (EditorTestAccess::tooltip (*editor).getBounds(), juce::Rectangle<int> (0, 50 + row.panelHeight, row.width, 12));
    // The 40-pixel settings strip is pinned to the bottom edge.
    EXPECT_EQ (EditorTestAccess::settingsStrip (*editor).getBounds(), juce::Rectangle<int> (0, row.height - 40, row.width, 40));
    // The game overlay lies exactly over the panel.
    EXPECT_EQ (EditorTestAccess::ski (*editor).getBounds(), EditorTestAccess::panel (*editor).getBounds());
}

INSTANTIATE_TEST_SUITE_P (Sizes,
                          EditorLayout,
                          ::testing::Values (SizeCase { "initial", 518, 647, 545 }, SizeCase { "smallest", 400, 500, 398 }, SizeCase { "large", 1200, 900, 798 }),
                          [] (const auto& testInfo)
                          { return std::string (testInfo.param.name); });

TEST_F (EditorWindow, OpensAtItsInitialSizeWithinItsLimits)
{
    // Opens at 518 × 647 with its limits from 400 × 500 to 1600 × 2000.
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 518, 647));
    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 400);
    EXPECT_EQ (constrainer->getMinimumHeight(), 500);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1600);
    EXPECT_EQ (constrainer->getMaximumHeight(), 2000);
    EXPECT_TRUE (editor->isResizable());
    EXPECT_EQ (editor->resizableCorner, nullptr) << "the host resizes the window";
}

//==============================================================================
TEST_F (EditorWindow, ARestoreBringsModeRenderModeAndButtonsInLine)
{
    auto& panel = EditorTestAccess::panel (*editor);
    // Each mode with the render mode it should set; Draw and Equation both render the base layer.
    for (const auto& [mode, render] : { std::pair { EditingMode::Spline, RenderMode::Spline }, std::pair { EditingMode::Draw, RenderMode::Base }, std::pair { EditingMode::Harmonic, RenderMode::Harmonic }, std::pair { EditingMode::Equation, RenderMode::Base } })
    {
        processor.editingMode = static_cast<int> (mode);
        // The restore callback reads the processor's mode and brings the panel, the model and the
        // mode buttons in line with it.
        processor.onTransferFunctionRestored();
        EXPECT_EQ (panel.getCoordinator().getEditingMode(), mode);
        EXPECT_EQ (controller().getModel().getRenderMode(), render);
        const char* buttonName[] { "drawEditor", "harmonicEditor", "splineEditor", "equationEditor" };
        EXPECT_TRUE (panel.findButton (buttonName[static_cast<int> (mode)])->getToggleState());
    }

    // A value beyond the four modes, after the Equation pass.
    processor.editingMode = 7;
    processor.onTransferFunctionRestored();
    // The render mode is still Base and the panel still shows Equation, both as the previous pass
    // left them.
    EXPECT_EQ (controller().getModel().getRenderMode(), RenderMode::Base) << "a mode out of range leaves the render mode";
    EXPECT_EQ (panel.getCoordinator().getEditingMode(), EditingMode::Equation);
}

TEST_F (EditorWindow, AModeChosenInThePanelIsKeptByTheProcessor)
{
    chooseMode ("drawEditor", EditingMode::Draw);
    // Choosing a mode in the panel is itself an undoable step with its own name.
    EXPECT_EQ (processor.undoManager.getUndoDescription(), "Switch to Paint Mode");
}

TEST_F (EditorWindow, InitialisingThePresetBringsTheWindowInLine)
{
    auto& panel = EditorTestAccess::panel (*editor);
    chooseMode ("equationEditor", EditingMode::Equation);

    // Ctrl+N initialises the preset; the mode the processor then holds reaches the panel only
    // after the loop runs.
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress ('n', ctrl, 0), editor.get()));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&]
                                                    { return panel.getCoordinator().getEditingMode() == static_cast<EditingMode> (processor.editingMode.load()); }));
    // Initialising puts the processor in the harmonic mode, and the panel's harmonic button shows
    // it.
    EXPECT_EQ (processor.editingMode.load(), static_cast<int> (EditingMode::Harmonic));
    EXPECT_TRUE (panel.findButton ("harmonicEditor")->getToggleState());
}

//==============================================================================
TEST_F (EditorWindow, HoldingTheLogoRunsTheGameUntilItIsReleased)
{
    auto& logo = EditorTestAccess::logo (*editor);
    auto& ski = EditorTestAccess::ski (*editor);

    // With the logo not held a tick leaves the game stopped.
    editor->timerCallback();
    EXPECT_FALSE (ski.isRunning());

    // Sets the button's state directly, as holding the mouse on the logo does; the timer callback
    // polls that state.
    logo.setState (juce::Button::buttonDown);
    editor->timerCallback();
    EXPECT_TRUE (ski.isRunning());
    EXPECT_TRUE (ski.isVisible());

    // Releasing stops the game and hides its overlay on the next check.
    logo.setState (juce::Button::buttonNormal);
    editor->timerCallback();
    EXPECT_FALSE (ski.isRunning());
    EXPECT_FALSE (ski.isVisible());
}

TEST_F (EditorWindow, TheLogoCheckTicksOnlyFromAPressUntilTheRelease)
{
    auto& logo = EditorTestAccess::logo (*editor);
    // The editor's timer is off while nothing is held.
    EXPECT_FALSE (editor->isTimerRunning()) << "an idle window wakes nothing";

    logo.setState (juce::Button::buttonDown);
    // The press itself starts the timer, before any tick.
    EXPECT_TRUE (editor->isTimerRunning());
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&]
                                                    { return EditorTestAccess::ski (*editor).isRunning(); }));

    logo.setState (juce::Button::buttonNormal);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&]
                                                    { return ! EditorTestAccess::ski (*editor).isRunning(); }));
    // Once the release has stopped the game the timer stops again.
    EXPECT_FALSE (editor->isTimerRunning());
}

TEST_F (EditorWindow, ClosingUnhooksEverythingAndANewEditorShowsTheSameState)
{
    // Spline mode, oversampling index 2 and a metered peak: state the processor keeps and state
    // that belongs to the window only.
    chooseMode ("splineEditor", EditingMode::Spline);
    processor.setOversamplingIndexWithUndo (2);
    feedPeak (0.8);
    EditorTestAccess::tick (*editor);
    test_support::runMessageLoop (20);

    EditorTestAccess::logo (*editor).setState (juce::Button::buttonDown);
    editor->timerCallback(); // a game under way when the window closes
    editor.reset();

    // The destructor empties the callbacks it installed on the processor and controller, so later
    // restores or changes reach no destroyed editor.
    EXPECT_FALSE (static_cast<bool> (processor.onTransferFunctionRestored));
    EXPECT_FALSE (static_cast<bool> (controller().onStateChanged));
    test_support::runMessageLoop (50); // display ticks and posted messages find no editor

    // A new editor reads the processor again: spline mode, combo id 3 for index 2, and the last
    // step's name on the undo button.
    editor = std::make_unique<PluginProcessorEditor> (processor);
    EXPECT_EQ (EditorTestAccess::panel (*editor).getCoordinator().getEditingMode(), EditingMode::Spline);
    EXPECT_EQ (EditorTestAccess::oversampling (*editor).getSelectedId(), 3);
    EXPECT_EQ (EditorTestAccess::undoButton (*editor).getTooltip(), "Undo: Change Oversampling");
    // The meter level and the game belong to the window, so the new editor starts with zero and no
    // game.
    EXPECT_DOUBLE_EQ (EditorTestAccess::meterLevel (*editor), 0.0);
    EXPECT_FALSE (EditorTestAccess::ski (*editor).isRunning());
}

TEST_F (EditorWindow, OpensAndClosesManyTimesWhileAudioRuns)
{
    // The fixture's editor is closed first so the loop below controls every open and close.
    editor.reset();
    std::atomic<bool> running { true };
    // An audio thread processes a sine on channel 0 without pause while editors open and close on
    // this thread.
    std::thread audio ([&]
                       {
                           juce::AudioBuffer<double> block (2, 512);
                           juce::MidiBuffer midi;
                           int n = 0;
                           while (running.load())
                           {
                               for (int i = 0; i < block.getNumSamples(); ++i)
                                   block.setSample (0, i, 0.5 * std::sin (0.01 * (n++)));
                               processor.processBlock (block, midi);
                           } });

    for (int round = 0; round < 25; ++round)
    {
        editor = std::make_unique<PluginProcessorEditor> (processor);
        // Lets the display timers of each fresh editor run against the live audio before it is
        // closed.
        test_support::runMessageLoop (20);
        editor.reset();
        test_support::runMessageLoop (5);
    }

    running = false;
    audio.join();
    // After the last close no restore callback is left on the processor.
    EXPECT_FALSE (static_cast<bool> (processor.onTransferFunctionRestored));
}

TEST_F (EditorWindow, TheHelpLineShowsTheModesStatusOrThePointer)
{
    auto& panel = EditorTestAccess::panel (*editor);
    const auto& visualizer = panel.getVisualizer();
    std::optional<juce::Point<float>> pointer;
    // The help line reads the pointer from this source, so the test sets the pointer by hand.
    editor->setPointerSource ([&]
                              { return pointer; });
    chooseMode ("drawEditor", EditingMode::Draw);

    auto& tooltip = dynamic_cast<ui_core::TooltipDisplayPanel&> (EditorTestAccess::tooltip (*editor));
    // The centre of the plot area, in screen coordinates, as the help line expects.
    pointer = visualizer.localPointToGlobal (visualizer.getPlotArea().getCentre());
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&]
                                                    { return tooltip.getText().isNotEmpty(); }));
    // In the draw mode the plot's centre reads as the curve's origin.
    EXPECT_EQ (tooltip.getText(), "X: 0.00  Y: 0.00");
}

//==============================================================================
/** The host's window around the editor, black wherever the editor lets it show. */
struct HostWindow : juce::Component
{
    // Any pixel the editor leaves unpainted stays black.
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
};

struct RepaintAreaCase
{
    const char* name;
    EditingMode mode;
    // Returns the component whose repaint is checked.
    juce::Component& (*component) (PluginProcessorEditor&);
};

std::ostream& operator<< (std::ostream& os, const RepaintAreaCase& c) { return os << c.name; }

class EditorRepaintArea : public EditorWindow, public ::testing::WithParamInterface<RepaintAreaCase>
{
};

TEST_P (EditorRepaintArea, ARepaintOfAComponentThatFillsItsAreaDrawsNothingBeneathIt)
{
    const auto& c = GetParam();
    // Sets the mode through the restore callback before any painting.
    processor.editingMode = static_cast<int> (c.mode);
    processor.onTransferFunctionRestored();
    HostWindow host;
    host.setSize (editor->getWidth(), editor->getHeight());
    // The editor paints inside a parent, as it does in a host; it is removed again before the
    // local host is destroyed.
    host.addAndMakeVisible (*editor);

    auto& repainted = c.component (*editor);
    // Components that draw into the repainted area, in painting order.
    const auto drawing = ui_test::componentsDrawingIn (host, host.getLocalArea (&repainted, repainted.getLocalBounds()));
    host.removeChildComponent (editor.get());

    // Drawn first, nothing beneath it draws; its children and what lies over it may follow.
    ASSERT_FALSE (drawing.empty());
    for (const auto* component : drawing)
    {
        // Everything listed before the repainted component would draw beneath it; its own children
        // and anything over it come after it and are allowed.
        if (component == &repainted)
            break;
        ADD_FAILURE() << typeid (*component).name() << " \"" << component->getName() << "\" drew beneath it";
    }
    // Without this an area the component never drew itself in would pass with an empty loop above.
    EXPECT_NE (std::find (drawing.begin(), drawing.end(), &repainted), drawing.end()) << "it draws itself";
}

juce::Component& curveView (PluginProcessorEditor& e) { return EditorTestAccess::panel (e).getVisualizer(); }
juce::Component& helpLine (PluginProcessorEditor& e) { return EditorTestAccess::tooltip (e); }
juce::Component& wholeEditor (PluginProcessorEditor& e) { return e; }

// The curve view repaints with every move of the input level; the help line with the pointer.
INSTANTIATE_TEST_SUITE_P (
    Editor,
    EditorRepaintArea,
    ::testing::Values (RepaintAreaCase { "curveViewDraw", EditingMode::Draw, curveView },
                       RepaintAreaCase { "curveViewHarmonic", EditingMode::Harmonic, curveView },
                       RepaintAreaCase { "curveViewSpline", EditingMode::Spline, curveView },
                       RepaintAreaCase { "curveViewEquation", EditingMode::Equation, curveView },
                       RepaintAreaCase { "helpLine", EditingMode::Draw, helpLine },
                       RepaintAreaCase { "wholeEditor", EditingMode::Harmonic, wholeEditor }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST_F (EditorWindow, EveryOpaqueComponentCoversItsWholeAreaInEveryMode)
{
    for (const auto mode : { EditingMode::Draw, EditingMode::Harmonic, EditingMode::Spline, EditingMode::Equation })
    {
        processor.editingMode = static_cast<int> (mode);
        processor.onTransferFunctionRestored();

        // The editor itself is one of the opaque components checked.
        std::vector<juce::Component*> opaque { editor.get() };
        std::function<void (juce::Component&)> collect = [&] (juce::Component& parent)
        {
            for (auto* child : parent.getChildren())
            {
                // Only visible opaque components are collected; the recursion goes through visible
                // ones whether opaque or not, so hidden subtrees are skipped.
                if (child->isVisible() && child->isOpaque())
                    opaque.push_back (child);
                if (child->isVisible())
                    collect (*child);
            }
        };
        ASSERT_TRUE (editor->isOpaque()) << "the window";
        collect (*editor);
        // At least the window, the curve view and the help line must be opaque in every mode.
        EXPECT_GE (opaque.size(), 3u) << "the window, the curve view and the help line, at least";

        // An opaque component that leaves a pixel unpainted would show whatever was there before.
        for (auto* c : opaque)
            EXPECT_EQ (ui_test::countSeeThroughPixels (ui_test::snapshot (*c)), 0) << typeid (*c).name() << " \"" << c->getName() << "\" in mode " << static_cast<int> (mode);
    }
}

/** Every part of the tree that shows: the root and each visible component below it. */
void forEachShown (juce::Component& root, const std::function<void (juce::Component&)>& visit)
{
    // The root is visited even when it is hidden; only children are filtered.
    visit (root);
    for (auto* child : root.getChildren())
        if (child->isVisible())
            forEachShown (*child, visit);
}

struct ShownStateCase
{
    const char* name;
    // Puts the window into the state; it may set the pointer the help line reads.
    void (*show) (PluginProcessorEditor&, PluginAudioProcessor&, std::optional<juce::Point<float>>& pointer);
    // Confirms the state really shows before pictures are compared.
    bool (*isShown) (PluginProcessorEditor&);
};

std::ostream& operator<< (std::ostream& os, const ShownStateCase& c) { return os << c.name; }

// Selects a mode as a restore does, the same way as the other tests here.
void showMode (PluginAudioProcessor& p, EditingMode mode)
{
    p.editingMode = static_cast<int> (mode);
    p.onTransferFunctionRestored();
}

class EditorPicture : public EditorWindow, public ::testing::WithParamInterface<ShownStateCase>
{
};

// A window paints what changed into a tile that starts where the changed area starts, and where
// the smoothing of a curve, a circle or a glyph falls depends on that start. Whichever part of the
// window was painted last, the picture must be the one a full paint of the editor draws.
TEST_P (EditorPicture, EveryPartRepaintedOnItsOwnDrawsWhatAFullPaintDraws)
{
    HostWindow host;
    host.setSize (editor->getWidth(), editor->getHeight());
    // Painting through a host parent lets a part be repainted on its own, as a window does.
    host.addAndMakeVisible (*editor);
    std::optional<juce::Point<float>> pointer;
    editor->setPointerSource ([&]
                              { return pointer; });

    feedPeak (0.4); // the level highlight lies under the anchors and the game
    GetParam().show (*editor, processor, pointer);
    // A display tick takes in the peak and whatever the state just changed.
    EditorTestAccess::tick (*editor);
    // Without this guard a state that never appeared would pass by comparing two identical
    // pictures.
    ASSERT_TRUE (GetParam().isShown (*editor));
    // The reference: a full paint of the editor.
    const auto whole = ui_test::snapshot (*editor);

    juce::StringArray differing;
    forEachShown (*editor, [&] (juce::Component& part)
                  {
                      // The part's area in the editor's coordinates, cut to the editor, so parts
                      // reaching outside are compared only where they show.
                      const auto area = editor->getLocalArea (&part, part.getLocalBounds()).getIntersection (editor->getLocalBounds());
                      // Repaints just that area over the full picture and counts pixels that
                      // differ from the full paint; any differing part is listed by type, name and
                      // area.
                      if (! area.isEmpty() && ui_test::countChangedPixels (ui_test::repaintedWithin (whole, host, area), whole, {}, 2) > 0)
                          differing.add (juce::String (typeid (part).name()) + " \"" + part.getName() + "\" at " + area.toString()); });
    // Detaches the editor before the local host is destroyed.
    host.removeChildComponent (editor.get());
    EXPECT_TRUE (differing.isEmpty()) << differing.joinIntoString ("\n");
}

INSTANTIATE_TEST_SUITE_P (
    Editor,
    EditorPicture,
    ::testing::Values (
        ShownStateCase { "drawMode", [] (PluginProcessorEditor&, PluginAudioProcessor& p, std::optional<juce::Point<float>>&)
                         { showMode (p, EditingMode::Draw); },
                         [] (PluginProcessorEditor& e)
                         { return EditorTestAccess::panel (e).getCoordinator().getEditingMode() == EditingMode::Draw; } },
        ShownStateCase { "equationMode", [] (PluginProcessorEditor&, PluginAudioProcessor& p, std::optional<juce::Point<float>>&)
                         { showMode (p, EditingMode::Equation); },
                         [] (PluginProcessorEditor& e)
                         { return EditorTestAccess::panel (e).getCoordinator().getEditingMode() == EditingMode::Equation; } },
        ShownStateCase { "splineAnchorsShown", [] (PluginProcessorEditor& e, PluginAudioProcessor& p, std::optional<juce::Point<float>>&)
                         {
                             showMode (p, EditingMode::Spline);
                             // A display tick brings the handles.
                             EditorTestAccess::tick (e); },
                         [] (PluginProcessorEditor& e)
                         {
                             const auto* anchors = EditorTestAccess::panel (e).getVisualizer().getAnchorCollection();
                             // More than one handle means the anchors are on screen.
                             return anchors != nullptr && anchors->getNumHandles() > 1;
                         } },
        ShownStateCase { "knobPanelOpen", [] (PluginProcessorEditor& e, PluginAudioProcessor&, std::optional<juce::Point<float>>& pointer)
                         {
                             auto& readout = EditorTestAccess::mixerReadout (e);
                             // Moving onto the readout's centre opens its knob panel; the pointer
                             // source is set to the same point.
                             const auto centre = readout.getLocalBounds().getCentre().toFloat();
                             pointer = readout.localPointToGlobal (centre);
                             ui_test::mouse::enter (readout, centre); },
                         [] (PluginProcessorEditor& e)
                         { return EditorTestAccess::mixerReadout (e).isKnobPanelOpen(); } },
        ShownStateCase { "balanceLineNamingASlider", [] (PluginProcessorEditor& e, PluginAudioProcessor& p, std::optional<juce::Point<float>>& pointer)
                         {
                             showMode (p, EditingMode::Harmonic);
                             // Hovering harmonic slider 7 makes the balance line name it.
                             auto& slider = EditorTestAccess::panel (e).getCoordinator().getHarmonicMode().getSlider (7);
                             const auto centre = slider.getLocalBounds().getCentre().toFloat();
                             pointer = slider.localPointToGlobal (centre);
                             ui_test::mouse::enter (slider, centre); },
                         [] (PluginProcessorEditor& e)
                         { return EditorTestAccess::panel (e).getCoordinator().getHarmonicMode().getBalanceDisplay()->getLabel().getText() == "Harmonic 7 Mix"; } },
        ShownStateCase { "skiGameRunning", [] (PluginProcessorEditor& e, PluginAudioProcessor&, std::optional<juce::Point<float>>&)
                         {
                             auto& game = EditorTestAccess::ski (e);
                             // Starts the game directly and steps twenty frames so it has moved
                             // before the pictures are taken.
                             game.start();
                             for (int tick = 0; tick < 20; ++tick)
                                 game.timerCallback(); },
                         [] (PluginProcessorEditor& e)
                         { return EditorTestAccess::ski (e).isRunning(); } }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

} // namespace
