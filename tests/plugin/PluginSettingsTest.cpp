/*
 * Tests the processor's undoable setters for oversampling, DC blocking and soft clipping. Each
 * parameterised case starts from a prepared processor with listeners attached and an empty undo
 * history, and defaults of index 0 with both switches on. It applies one setter, then checks the
 * settings, the latency reports and the named undo step with its change message. Undo and redo
 * must then restore both the settings and the reported latency. Separate tests check that two
 * setters make two steps, that the plain setter clamps without recording, and that latency follows
 * the index before and after a prepare.
 */
#include "plugin/PluginAudioProcessor.h"
#include "support/MessageLoop.h"
#include "support/TemporaryPresetFolders.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{

/** Counts the processor's latency reports to the host. */
struct LatencyReports : juce::AudioProcessorListener
{
    // Parameter callbacks are ignored; only latency reports matter here.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        // Other change details, such as parameter info changes, reach this callback too and must
        // not be counted.
        if (details.latencyChanged)
            ++count;
    }
    int count = 0;
};

/** Counts the settings' change messages. */
struct ChangeMessages : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};

// Defaulted equality compares all three fields, so one EXPECT_EQ checks the whole settings state.
struct SettingsState
{
    int oversampling;
    bool dcBlocking, softClipping;
    bool operator== (const SettingsState&) const = default;
};

SettingsState stateOf (const PluginAudioProcessor& p)
{
    // Each setting is an atomic, read here with load().
    return { p.settings.oversamplingIndex.load(), p.settings.dcBlockingEnabled.load(), p.settings.softClippingEnabled.load() };
}

struct SetterCase
{
    const char* name;
    std::function<void (PluginAudioProcessor&)> arrange; // may be empty
    std::function<void (PluginAudioProcessor&)> change;
    const char* transaction; // nullptr: nothing is recorded
    // Expected settings once the change has run; the defaults are { 0, true, true }.
    SettingsState after;
    // Latency reports expected from the change itself: 1 when the oversampling index really
    // changes, 0 for the switches and for unchanged values.
    int latencyReports;
};

class PluginSettingsTest : public ::testing::TestWithParam<SetterCase>
{
protected:
    // Listeners are attached after prepareToPlay, so no report from the prepare is counted. The
    // history is cleared last, so canUndo afterwards reflects only the case's own change.
    void SetUp() override
    {
        processor->prepareToPlay (48000.0, 256);
        processor->addListener (&latency);
        processor->settings.broadcaster.addChangeListener (&changes);
        test_support::runMessageLoop (5);
        processor->undoManager.clearUndoHistory();
    }

    // Members are destroyed in reverse order, so changes and latency die before processor;
    // removing them here keeps the processor from holding dangling listener pointers.
    void TearDown() override
    {
        processor->settings.broadcaster.removeChangeListener (&changes);
        processor->removeListener (&latency);
    }

    // Declared before processor because the processor is built from its locations, and members
    // initialise in declaration order.
    test_support::TemporaryPresetFolders presetFolders;
    std::unique_ptr<PluginAudioProcessor> processor = std::make_unique<PluginAudioProcessor> (presetFolders.locations());
    LatencyReports latency;
    ChangeMessages changes;
};

TEST_P (PluginSettingsTest, AppliesRecordsUndoesAndRedoes)
{
    const auto& c = GetParam();
    if (c.arrange)
        c.arrange (*processor);
    // Snapshot taken after arrange, so undo must return to the arranged state rather than the
    // defaults.
    const auto before = stateOf (*processor);
    const int latencyBefore = processor->getLatencySamples();

    c.change (*processor);
    EXPECT_EQ (stateOf (*processor), c.after);
    // Checked with no message loop run, so latency reports must be made synchronously by the
    // setter.
    EXPECT_EQ (latency.count, c.latencyReports);

    // A change that leaves the value as it was must record no step. After 20 loop iterations it
    // must also have sent no change message.
    if (c.transaction == nullptr)
    {
        EXPECT_FALSE (processor->undoManager.canUndo());
        test_support::runMessageLoop (20);
        EXPECT_EQ (changes.count, 0) << "an unchanged value sends no change message";
        return;
    }

    // The step carries the case's name and holds exactly one action.
    EXPECT_EQ (processor->undoManager.getUndoDescription(), c.transaction);
    EXPECT_EQ (processor->undoManager.getNumActionsInCurrentTransaction(), 1);
    // Change messages arrive asynchronously, so the loop runs until at least one is delivered.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([this]
                                                    { return changes.count > 0; }));

    // Kept so redo can be checked to bring back the same latency, not just the same settings.
    const int latencyAfter = processor->getLatencySamples();
    EXPECT_TRUE (processor->undoManager.undo());
    EXPECT_EQ (stateOf (*processor), before);
    EXPECT_EQ (processor->getLatencySamples(), latencyBefore);
    // The case's step was the only one in the history.
    EXPECT_FALSE (processor->undoManager.canUndo());

    EXPECT_TRUE (processor->undoManager.redo());
    EXPECT_EQ (stateOf (*processor), c.after);
    EXPECT_EQ (processor->getLatencySamples(), latencyAfter);
    EXPECT_EQ (processor->undoManager.getUndoDescription(), c.transaction);
}

// Cases are named after their name field. A worked clamp: 7 is limited to 4, recorded as "Change
// Oversampling" with one latency report. -3 is limited to 0, which equals the default, so nothing
// is recorded and no message is sent.
INSTANTIATE_TEST_SUITE_P (
    Setters,
    PluginSettingsTest,
    ::testing::Values (
        SetterCase { "oversamplingTo4x", {}, [] (auto& p)
                     { p.setOversamplingIndexWithUndo (2); },
                     "Change Oversampling",
                     { 2, true, true },
                     1 },
        SetterCase { "oversamplingAboveRangeIsLimited", {}, [] (auto& p)
                     { p.setOversamplingIndexWithUndo (7); },
                     "Change Oversampling",
                     { 4, true, true },
                     1 },
        SetterCase { "oversamplingUnchanged", {}, [] (auto& p)
                     { p.setOversamplingIndexWithUndo (0); },
                     nullptr,
                     { 0, true, true },
                     0 },
        SetterCase { "oversamplingBelowRangeIsUnchanged", {}, [] (auto& p)
                     { p.setOversamplingIndexWithUndo (-3); },
                     nullptr,
                     { 0, true, true },
                     0 },
        SetterCase { "disableDcBlock", {}, [] (auto& p)
                     { p.setDCBlockingEnabledWithUndo (false); },
                     "Disable DC Block",
                     { 0, false, true },
                     0 },
        SetterCase { "dcBlockUnchanged", {}, [] (auto& p)
                     { p.setDCBlockingEnabledWithUndo (true); },
                     nullptr,
                     { 0, true, true },
                     0 },
        SetterCase { "disableSoftClip", {}, [] (auto& p)
                     { p.setSoftClippingEnabledWithUndo (false); },
                     "Disable Soft Clip",
                     { 0, true, false },
                     0 },
        SetterCase { "softClipUnchanged", {}, [] (auto& p)
                     { p.setSoftClippingEnabledWithUndo (true); },
                     nullptr,
                     { 0, true, true },
                     0 },
        SetterCase { "enableDcBlock", [] (auto& p)
                     { p.settings.dcBlockingEnabled = false; },
                     [] (auto& p)
                     { p.setDCBlockingEnabledWithUndo (true); },
                     "Enable DC Block",
                     { 0, true, true },
                     0 },
        SetterCase { "enableSoftClip", [] (auto& p)
                     { p.settings.softClippingEnabled = false; },
                     [] (auto& p)
                     { p.setSoftClippingEnabledWithUndo (true); },
                     "Enable Soft Clip",
                     { 0, true, true },
                     0 }),
    [] (const auto& testInfo)
    { return testInfo.param.name; });

// Runs without prepareToPlay, so the undoable setters must work on an unprepared processor.
TEST (PluginSettings, TwoChangesAreTwoStepsAndUndoRevertsTheLaterOnly)
{
    test_support::TemporaryPresetFolders presetFolders;
    PluginAudioProcessor processor (presetFolders.locations());
    // Clears whatever construction recorded, so the two setters below are the only steps.
    processor.undoManager.clearUndoHistory();

    processor.setOversamplingIndexWithUndo (3);
    processor.setSoftClippingEnabledWithUndo (false);
    // Only the soft clip step is reverted; the oversampling step stays and is now the next to
    // undo.
    ASSERT_TRUE (processor.undoManager.undo());

    EXPECT_EQ (processor.settings.oversamplingIndex.load(), 3);
    EXPECT_TRUE (processor.settings.softClippingEnabled.load());
    EXPECT_EQ (processor.undoManager.getUndoDescription(), "Change Oversampling");
}

// The plain setter clamps the index into 0 to 4 (-3 gives 0, 9 gives 4) and never touches the undo
// history.
TEST (PluginSettings, SetOversamplingIndexLimitsAndRecordsNothing)
{
    test_support::TemporaryPresetFolders presetFolders;
    PluginAudioProcessor processor (presetFolders.locations());
    processor.undoManager.clearUndoHistory();

    processor.setOversamplingIndex (3);
    EXPECT_EQ (processor.settings.oversamplingIndex.load(), 3);
    processor.setOversamplingIndex (-3);
    EXPECT_EQ (processor.settings.oversamplingIndex.load(), 0);
    processor.setOversamplingIndex (9);
    EXPECT_EQ (processor.settings.oversamplingIndex.load(), 4);
    EXPECT_FALSE (processor.undoManager.canUndo());
}

// The factor follows the stored index, so latency is reported whenever it changes, before or after a prepare.
TEST (PluginSettings, ReportedLatencyFollowsTheFactor)
{
    test_support::TemporaryPresetFolders presetFolders;
    PluginAudioProcessor processor (presetFolders.locations());
    // Expected latency for each oversampling index; index 0 reports none.
    const int expected[] = { 0, 3, 4, 4, 5 };

    processor.setOversamplingIndex (3);
    // The setter reports latency even before any prepare has happened.
    EXPECT_EQ (processor.getLatencySamples(), expected[3]) << "before the first prepare";
    processor.prepareToPlay (44100.0, 128);
    EXPECT_EQ (processor.getLatencySamples(), expected[3]);

    // Walks every index from 0 up to the maximum, including moves back down to a smaller factor.
    for (int k = 0; k <= PluginSettings::maxOversamplingIndex; ++k)
    {
        processor.setOversamplingIndex (k);
        EXPECT_EQ (processor.getLatencySamples(), expected[k]) << k;
    }
}

} // namespace
