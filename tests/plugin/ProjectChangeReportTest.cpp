/*
 * Checks which steps make the processor tell a listening host that its project changed, by
 * counting the reports a test counter receives. Each row of a parameterized table pairs one step
 * with the number of reports it must cause. SetUp writes one valid and one unreadable preset file,
 * leaves one edit to undo and one to redo, and drains the message loop. Only then does it attach
 * the counter, so work done during setup is never counted. reportsAfter runs the step and then
 * pumps the loop, so reports posted asynchronously arrive before the count is read.
 */
#include "ProcessorTestHelpers.h"
#include "presets/PresetFormat.h"
#include "presets/PresetTestHelpers.h"
#include "support/MessageLoop.h"
#include "support/ProjectChangeCounter.h"
#include "support/TemporaryPresetFolders.h"

#include <gtest/gtest.h>

#include <functional>

using namespace plugin_test;

namespace
{
using ::PrintTo; // table rows print as their names

// One table row: a name that becomes the test's name, the step run on the processor, and the
// number of project-change reports the host must get.
struct ReportCase
{
    const char* name;
    std::function<void (PluginAudioProcessor&)> step;
    int reports; // what the host hears of the step
};

class ProjectChangeReport : public ::testing::TestWithParam<ReportCase>
{
protected:
    void SetUp() override
    {
        // A preset file and a broken one, an edit to undo and an undone one to redo: what the steps act on.
        const auto bytes = Service::serializePreset (std::vector<double> (16384, 0.25), 16384).data;
        ASSERT_TRUE (processor.presetManager->getUserPresetsFolder().getChildFile ("Warm.tfunc").replaceWithData (bytes.getData(), bytes.getSize()));
        ASSERT_TRUE (processor.presetManager->getUserPresetsFolder().getChildFile ("Broken.tfunc").replaceWithText ("not a preset"));
        processor.presetManager->rescanPresets();
        auto& controller = *processor.controller;
        // The first toggle flips the setting and the second flips it back; undoing the second
        // leaves the setting flipped once, with one entry to undo and one to redo for the undo and
        // redo rows.
        controller.setNormalizationEnabledWithUndo (! controller.getModel().isNormalizationEnabled(), {});
        controller.setNormalizationEnabledWithUndo (! controller.getModel().isNormalizationEnabled(), {});
        ASSERT_TRUE (controller.undo());

        // Setup posts reports of its own. Running the loop before the counter is attached keeps
        // them out of every row's count, so the count reflects only the step.
        test_support::runMessageLoop (100);
        processor.addListener (&host);
    }

    // Detaches the counter, which the processor still holds as a listener, before the members are
    // destroyed.
    void TearDown() override { processor.removeListener (&host); }

    /** Runs the loop long enough for every report that the step posted to arrive. */
    int reportsAfter (const std::function<void (PluginAudioProcessor&)>& step)
    {
        step (processor);
        // Reports are posted to the message loop rather than counted during the step, so the count
        // is read only after the loop has run.
        test_support::runMessageLoop (150);
        return host.changes.load();
    }

    test_support::TemporaryPresetFolders presetFolders;
    PluginAudioProcessor processor { presetFolders.locations() };
    test_support::ProjectChangeCounter host;
};

// Everything the user changes beyond the parameters marks the host's project as changed, once per
// step; what the host itself did, what changes nothing and what the parameters carry does not.
TEST_P (ProjectChangeReport, OncePerStepTheUserTakes)
{
    EXPECT_EQ (reportsAfter (GetParam().step), GetParam().reports);
}

// Resolves a file name in the processor's user presets folder, where SetUp wrote Warm and Broken.
const auto userFolderFile = [] (PluginAudioProcessor& p, const char* name)
{ return p.presetManager->getUserPresetsFolder().getChildFile (name); };

INSTANTIATE_TEST_SUITE_P (
    Steps,
    ProjectChangeReport,
    ::testing::Values (
        ReportCase { "curveEdit", [] (auto& p)
                     { p.controller->setNormalizationEnabledWithUndo (! p.controller->getModel().isNormalizationEnabled(), {}); },
                     1 },
        ReportCase { "paintStrokeOfManySteps", [] (auto& p)
                     {
                         // A snapshot taken before the stroke and one command pushed after it make
                         // the 41 paint calls a single undoable step, so the host hears one
                         // report.
                         const auto before = p.controller->captureSnapshot();
                         for (int i = 0; i <= 40; ++i)
                             p.controller->getPaintHandler().paintAt (i / 40.0, 0.8);
                         p.controller->pushStateCommand (before, "Paint Stroke");
                     },
                     1 },
        ReportCase { "paintStepsBeforeTheStrokeEnds", [] (auto& p)
                     {
                         // These are the same paint calls without pushStateCommand. Nothing is
                         // committed, so no report is expected.
                         for (int i = 0; i <= 40; ++i)
                             p.controller->getPaintHandler().paintAt (i / 40.0, 0.8);
                     },
                     0 },
        ReportCase { "undo", [] (auto& p)
                     { p.controller->undo(); },
                     1 },
        ReportCase { "redo", [] (auto& p)
                     { p.controller->redo(); },
                     1 },
        ReportCase { "presetLoad", [] (auto& p)
                     { p.presetManager->loadPreset (userFolderFile (p, "Warm.tfunc")); },
                     1 },
        ReportCase { "refusedPreset", [] (auto& p)
                     { p.presetManager->loadPreset (userFolderFile (p, "Broken.tfunc")); },
                     0 },
        ReportCase { "switchSetting", [] (auto& p)
                     { p.setDCBlockingEnabledWithUndo (false); },
                     1 },
        ReportCase { "switchSetToWhatItIs", [] (auto& p)
                     { p.setSoftClippingEnabledWithUndo (true); },
                     0 },
        ReportCase { "oversampling", [] (auto& p)
                     { p.setOversamplingIndexWithUndo (2); },
                     1 },
        ReportCase { "initializePreset", [] (auto& p)
                     { p.initializePreset(); },
                     1 },
        ReportCase { "savePreset", [] (auto& p)
                     { p.presetManager->savePresetToFile (userFolderFile (p, "Saved.tfunc")); },
                     0 },
        ReportCase { "hostParameterChange", [] (auto& p)
                     {
                         // A host parameter reaches the host through the parameter itself, so this
                         // row expects no project-change report even though the change lands in
                         // the undo history.
                         setParameter (p, "outputGain", -6.0f);
                         p.parameters.copyState(); // the framework records it in the undo history
                     },
                     0 },
        ReportCase { "hostRestoresAState", [] (auto& p)
                     {
                         // The host restores the processor's own current state. Because it is the
                         // host's action and changes nothing, it must cause zero reports.
                         const auto state = stateOf (p);
                         p.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
                     },
                     0 }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

} // namespace
