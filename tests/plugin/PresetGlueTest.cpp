/*
 * Tests how the processor, preset manager, controller and undo manager work together on presets.
 * It covers listing only the folders the processor is given, and loading a preset as one undoable
 * named step, including file names that are not UTF-8. It also checks that undecodable bytes are
 * refused with no trace, and that posted work neither outlives the processor nor calls a stale
 * callback. Initialising is checked as one step covering the parameters, and saving as writing the
 * heard curve in every render mode while leaving live state, notifications and history untouched.
 * The fixture builds a processor over temporary folders and writes and decodes preset bytes
 * through Service.
 */
#include "ProcessorTestHelpers.h"
#include "engine/SplineFitter.h"
#include "presets/PresetFormat.h"
#include "presets/PresetTestHelpers.h"
#include "support/MessageLoop.h"
#include "support/TemporaryPresetFolders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace plugin_test;
using RenderMode = dsp_core::LayeredTransferFunction::RenderMode;

namespace
{
// Table length used for every preset written and decoded here. Point N - 1 is read as the curve's
// last sample, at x = 1, since a file of tanh(3x) yields tanh(3.0) there.
constexpr int N = 16384;

class PresetGlueTest : public ::testing::Test
{
protected:
    // The live curve the processor renders, reached through its transfer function.
    dsp_core::LayeredTransferFunction& model() { return processor->transferFunction.getTransferFunction(); }
    auto& controller() { return *processor->controller; }

    /** Writes a preset file of the curve f into the user folder. */
    template <typename Function>
    juce::File writePreset (const juce::String& name, Function&& f)
    {
        // Samples f at the model's own x for each index, so the file lines up point for point with
        // the model's table.
        std::vector<double> table (N);
        for (int i = 0; i < N; ++i)
            table[static_cast<size_t> (i)] = f (model().indexToX (i));
        const auto bytes = Service::serializePreset (table, N).data;
        auto file = processor->presetManager->getUserPresetsFolder().getChildFile (name + ".tfunc");
        // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function
        // that returns a value.
        EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        return file;
    }

    /** The table a preset's bytes hold. */
    static std::vector<double> decode (const juce::MemoryBlock& bytes)
    {
        // Parses the bytes into a tree first, then keeps only the base layer of the deserialised
        // preset.
        const auto tree = Service::readPresetTree (bytes.getData(), bytes.getSize());
        return Service::deserializePreset (tree, N).baseLayer;
    }

    // Declared before processor, which is built from these locations.
    test_support::TemporaryPresetFolders presetFolders;
    std::unique_ptr<PluginAudioProcessor> processor = std::make_unique<PluginAudioProcessor> (presetFolders.locations());
};

// Whatever the machine's preset folders hold, a processor given other folders lists theirs only.
TEST_F (PresetGlueTest, ListsThePresetsOfTheFoldersItIsGivenAndNoOthers)
{
    // The factory preset sits in a subfolder, so the listing must descend into folders.
    const auto factoryPreset = presetFolders.locations().factory.getChildFile ("Bass/Warm.tfunc");
    const auto userPreset = presetFolders.locations().user.getChildFile ("Mine.tfunc");
    for (const auto& file : { factoryPreset, userPreset })
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        // The content is not a real preset, so listing goes by file, not by what the file decodes
        // to.
        ASSERT_TRUE (file.replaceWithText ("preset"));
    }

    const auto presets = processor->presetManager->getPresets();
    // Exactly two entries, so nothing from the machine's own preset folders leaks in; factory
    // entries come first.
    ASSERT_EQ (presets.size(), 2);
    EXPECT_EQ (presets[0].file, factoryPreset);
    EXPECT_TRUE (presets[0].isFactory);
    EXPECT_EQ (presets[1].file, userPreset);
    EXPECT_FALSE (presets[1].isFactory);
}

TEST_F (PresetGlueTest, LoadingAPresetIsOneUndoableStepNamedAfterTheFile)
{
    // A known curve, path and symmetry state, so the load and its undo can be told apart from the
    // defaults.
    drawCurve (model(), [] (double x)
               { return 0.5 * x; });
    controller().setCurrentPresetPath ("/before.tfunc");
    processor->undoManager.clearUndoHistory();
    ASSERT_TRUE (controller().isOddSymmetryEnabled());

    int restored = 0;
    processor->onTransferFunctionRestored = [&]
    { ++restored; };

    const auto file = writePreset ("Warm", [] (double x)
                                   { return std::tanh (3.0 * x); });
    ASSERT_TRUE (processor->presetManager->loadPreset (file));
    // The load runs as posted work. The callback fires twice, once from the load step and once
    // from the notification it posts, so the loop waits for both.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&]
                                                    { return processor->undoManager.canUndo() && restored >= 2; }));

    // The step is named after the file without its extension.
    EXPECT_EQ (processor->undoManager.getUndoDescription(), "Load Preset: Warm");
    EXPECT_EQ (controller().getCurrentPresetPath(), file.getFullPathName());
    EXPECT_FALSE (controller().isOddSymmetryEnabled());
    EXPECT_DOUBLE_EQ (model().getBaseLayerValue (N - 1), std::tanh (3.0));
    EXPECT_EQ (processor->editingMode.load(), 1);

    // Undo restores curve, preset path and odd symmetry together, as a single step.
    ASSERT_TRUE (processor->undoManager.undo());
    EXPECT_DOUBLE_EQ (model().getBaseLayerValue (N - 1), 0.5);
    EXPECT_EQ (controller().getCurrentPresetPath(), "/before.tfunc");
    EXPECT_TRUE (controller().isOddSymmetryEnabled());

    ASSERT_TRUE (processor->undoManager.redo());
    EXPECT_DOUBLE_EQ (model().getBaseLayerValue (N - 1), std::tanh (3.0));
    EXPECT_EQ (controller().getCurrentPresetPath(), file.getFullPathName());
    EXPECT_FALSE (controller().isOddSymmetryEnabled());
}

// A file name is bytes and need not be UTF-8: the preset loads by those bytes, and its undo step
// is named with U+FFFD in place of the bad ones.
TEST_F (PresetGlueTest, APresetWhoseNameIsNotUtf8LoadsAndItsStepIsNamedReadably)
{
    // Each of these 20 two-byte pairs is expected to show as two U+FFFD, giving the 40
    // replacements built below.
    std::string overlongSlashes;
    for (int i = 0; i < 20; ++i)
        overlongSlashes += "\xc0\xaf";
    std::string replacements;
    for (int i = 0; i < 40; ++i)
        replacements += "\xef\xbf\xbd";

    struct NameCase
    {
        std::string fileName, shown;
    };
    // The extension is dropped from the shown name only when a ".tfunc" suffix is present.
    // "Caf\xe9.tfunc" shows as Caf plus one replacement, while "Warm\x80tfunc" has no dot and
    // keeps its whole name.
    const NameCase cases[] = {
        { "Caf\xe9.tfunc", "Caf\xef\xbf\xbd" },
        { "Warm\x80tfunc", "Warm\xef\xbf\xbdtfunc" },
        { overlongSlashes + "tfunc", replacements + "tfunc" },
    };

    const auto bytes = Service::serializePreset (std::vector<double> (N, 0.375), N).data;
    // A raw byte path, so file names that are not valid UTF-8 can be appended unchanged.
    const auto folder = processor->presetManager->getUserPresetsFolder().getFullPathName().toStdString() + "/";

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shown);
        // Redrawn for every case, so each load's value of 0.375 is seen to replace 0.5.
        drawCurve (model(), [] (double x)
                   { return 0.5 * x; });
        // Creates the file at exactly these bytes, bypassing juce::File, which works in decoded
        // strings.
        const test_support::EntryAtBytes file (folder + c.fileName, test_support::EntryAtBytes::Kind::file, std::string (static_cast<const char*> (bytes.getData()), bytes.getSize()));
        ASSERT_TRUE (file.wasMade());

        // The file was made outside the manager, so the list must be rebuilt before it can show
        // up.
        processor->presetManager->rescanPresets();
        std::optional<juce::File> entry;
        // Entries are matched by the raw UTF-8 bytes of their path, so a lossy name conversion
        // would find nothing.
        for (const auto& e : processor->presetManager->getPresets())
            if (std::string (e.file.getFullPathName().toRawUTF8()) == file.bytes())
                entry = e.file;
        ASSERT_TRUE (entry.has_value()) << "listed by its bytes";

        const auto expected = "Load Preset: " + juce::String::fromUTF8 (c.shown.data(), static_cast<int> (c.shown.size()));
        ASSERT_TRUE (processor->presetManager->loadPreset (*entry));
        // The step is posted, so the loop polls until the expected name appears; on failure, the
        // actual name is printed.
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&]
                                                        { return processor->undoManager.getUndoDescription() == expected; }))
            << processor->undoManager.getUndoDescription();
        EXPECT_DOUBLE_EQ (model().getBaseLayerValue (N - 1), 0.375);
        // The stored preset path keeps the original bytes, not the replacement characters.
        EXPECT_EQ (std::string (controller().getCurrentPresetPath().toRawUTF8()), file.bytes());
    }
}

TEST_F (PresetGlueTest, BytesThatDoNotDecodeAreRefusedAndRecordNothing)
{
    struct BadFile
    {
        const char* name;
        std::function<juce::MemoryBlock()> bytes;
    };
    const BadFile files[] = {
        { "text", []
          { return juce::MemoryBlock ("not a preset", 12); } },
        { "wrongVersion", []
          {
              // A valid preset whose only change is its formatVersion, so its refusal comes from
              // the version field alone.
              auto tree = Service::readPresetTree (Service::serializePreset (std::vector<double> (N, 0.1), N).data.getData(),
                                                   Service::serializePreset (std::vector<double> (N, 0.1), N).data.getSize());
              tree.setProperty ("formatVersion", 2, nullptr);
              return blobOf ({ tree });
          } },
        { "shortTable", []
          { return Service::serializePreset (std::vector<double> (100, 0.1), 100).data; } },
    };

    drawCurve (model(), [] (double x)
               { return 0.5 * x; });
    controller().setCurrentPresetPath ("/before.tfunc");
    processor->undoManager.clearUndoHistory();
    // The version lets the test detect any write to the model, even one that leaves the values
    // unchanged.
    const auto versionBefore = model().getVersion();

    for (const auto& bad : files)
    {
        SCOPED_TRACE (bad.name);
        const auto bytes = bad.bytes();
        const auto file = processor->presetManager->getUserPresetsFolder().getChildFile (juce::String (bad.name) + ".tfunc");
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));

        // Refusal is reported synchronously by loadPreset's return value.
        EXPECT_FALSE (processor->presetManager->loadPreset (file));
        // Gives any posted work a chance to run, so the checks below would catch a late step or
        // notification.
        test_support::runMessageLoop (20);

        EXPECT_FALSE (processor->undoManager.canUndo());
        EXPECT_EQ (controller().getCurrentPresetPath(), "/before.tfunc");
        EXPECT_TRUE (controller().isOddSymmetryEnabled());
        EXPECT_EQ (model().getVersion(), versionBefore);
    }
}

// Posted steps never run against a destroyed processor, and the restore notification calls the
// callback installed when it runs, not the one installed when it was posted.
TEST_F (PresetGlueTest, PostedStepsRespectTheProcessorsLifetimeAndItsCurrentCallback)
{
    const auto file = writePreset ("Warm", [] (double x)
                                   { return 0.3 * x; });
    // first counts calls to the original callback; replacement counts calls to the one it
    // installs.
    int first = 0, replacement = 0;

    // The load step calls back itself, after posting its notification; the first callback then
    // hands over to another one, which the posted notification must reach.
    processor->onTransferFunctionRestored = [&]
    {
        ++first;
        processor->onTransferFunctionRestored = [&]
        { ++replacement; };
    };

    ASSERT_TRUE (processor->presetManager->loadPreset (file));
    // The load step's own call reaches first, which swaps in the replacement. The posted
    // notification must then reach the replacement, since it reads the callback only when it runs.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&]
                                                    { return replacement == 1; }));
    EXPECT_EQ (first, 1);

    // Both the second load step and its notification are still queued when the processor is
    // destroyed. Neither may run, so replacement stays at 1.
    ASSERT_TRUE (processor->presetManager->loadPreset (file));
    processor.reset();
    test_support::runMessageLoop (30);
    EXPECT_EQ (replacement, 1);
}

TEST_F (PresetGlueTest, InitialisingIsOneStepThatUndoRevertsWithTheParameters)
{
    drawCurve (model(), [] (double x)
               { return 0.5 * x; });
    model().setRenderMode (RenderMode::Base);
    setParameter (*processor, "inputGain", 6.0f);
    setParameter (*processor, "outputGain", -12.0f);
    setParameter (*processor, "dry_wet_mix", 30.0f);
    processor->parameters.copyState(); // the edits above are in the history before this test's step
    // Starts a fresh transaction, so the initialise lands in a step of its own rather than joining
    // the parameter edits.
    processor->undoManager.beginNewTransaction();
    // Set to 0 so the switch to 1 by initializePreset is visible.
    processor->editingMode = 0;

    int restored = 0;
    processor->onTransferFunctionRestored = [&]
    { ++restored; };
    // Runs synchronously: the parameters, the editing mode and one restore callback are all
    // checked without running the message loop.
    processor->initializePreset();

    EXPECT_EQ (parameterValue (*processor, "inputGain"), 0.0f);
    EXPECT_EQ (parameterValue (*processor, "outputGain"), 0.0f);
    EXPECT_EQ (parameterValue (*processor, "dry_wet_mix"), 100.0f);
    EXPECT_EQ (processor->editingMode.load(), 1);
    EXPECT_EQ (restored, 1);
    EXPECT_NE (model().getBaseLayerValue (N - 1), 0.5);
    EXPECT_EQ (processor->undoManager.getUndoDescription(), "Initialize Preset");

    // The next step must not take the parameter reset with it when the parameter tree flushes.
    processor->setDCBlockingEnabledWithUndo (false);
    // Lets the parameter tree flush its pending state before the DC block step is undone.
    test_support::runMessageLoop (150);
    // Only the DC block step is reverted; the parameters stay reset and the initialise step is
    // next.
    ASSERT_TRUE (processor->undoManager.undo());
    EXPECT_TRUE (processor->settings.dcBlockingEnabled.load());
    EXPECT_EQ (parameterValue (*processor, "inputGain"), 0.0f);
    EXPECT_EQ (processor->undoManager.getUndoDescription(), "Initialize Preset");

    // Reverts the initialise as a whole: the curve and all three parameters return together.
    ASSERT_TRUE (processor->undoManager.undo());

    EXPECT_DOUBLE_EQ (model().getBaseLayerValue (N - 1), 0.5);
    EXPECT_EQ (parameterValue (*processor, "inputGain"), 6.0f);
    EXPECT_EQ (parameterValue (*processor, "outputGain"), -12.0f);
    EXPECT_EQ (parameterValue (*processor, "dry_wet_mix"), 30.0f);
}

//==============================================================================
struct SaveCase
{
    const char* name;
    RenderMode mode;
    bool harmonics, anchors, normalisation;
};

// Reuses the glue fixture, with one save case per render mode and set of layers.
class PresetSaveTest : public PresetGlueTest, public ::testing::WithParamInterface<SaveCase>
{
protected:
    /** The curve of the case, in its render mode. */
    void setUpCurve()
    {
        const auto& c = GetParam();
        drawCurve (model(), [] (double x)
                   { return 0.4 * x; });
        // Coefficient 0 is set to 1 and every other to 0, so only the case's flags add content.
        model().setCoefficient (0, 1.0);
        for (int h = 1; h < dsp_core::LayeredTransferFunction::numCoefficients; ++h)
            model().setCoefficient (h, 0.0);
        if (c.harmonics)
            model().setCoefficient (3, 0.3);
        if (c.anchors)
        {
            std::vector<dsp_core::SplineAnchor> anchors { { -1.0, -0.9, false, 0.0 }, { 0.2, 0.1, false, 0.0 }, { 1.0, 0.8, false, 0.0 } };
            // Tangents are computed before the anchors are set, and the version is bumped by hand
            // because the spline layer is changed directly.
            dsp_core::SplineFitter::computeTangentsFritschCarlson (anchors, {});
            model().getSplineLayer().setAnchors (anchors);
            model().bumpVersion();
        }
        model().setNormalizationEnabled (c.normalisation);
        model().setRenderMode (c.mode);
        // Recomputed after the mode and flag are set, so heard() and the save see the same
        // normalisation.
        model().updateNormalization();
    }

    /** What the renderer plays: in the Harmonic mode with normalisation, scaled to a peak of 1. */
    std::vector<double> heard()
    {
        std::vector<double> values (N);
        const bool normalised = model().getRenderMode() == RenderMode::Harmonic && model().isNormalizationEnabled();
        // A scale other than 1 applies only in the Harmonic mode with normalisation on; every
        // other case evaluates at a scale of 1.
        const double scale = normalised ? model().computeNormalizationScalar() : 1.0;
        for (int i = 0; i < N; ++i)
            values[static_cast<size_t> (i)] = model().evaluateForMode (model().indexToX (i), scale);
        return values;
    }

    /** Everything of the live curve that a save could change. */
    struct LiveCurve
    {
        // The version is included, so a save that bumped it would count as a change even with
        // equal values.
        uint64_t version;
        std::vector<double> base, coefficients;
        std::vector<dsp_core::SplineAnchor> anchors;
        RenderMode mode;
        bool operator== (const LiveCurve&) const = default;
    };

    LiveCurve liveCurve()
    {
        const auto samples = model().getBaseLayerSamples();
        return { model().getVersion(), { samples.begin(), samples.end() }, model().getCoefficients(), model().getSplineLayer().getAnchors(), model().getRenderMode() };
    }

    /** Counts the controller's notifications to the editor. */
    int notifications = 0;
    // Installed after the setup, so only notifications caused by the save itself are counted.
    void countNotifications()
    {
        controller().onHarmonicsChanged = [this]
        { ++notifications; };
        controller().onSplineAnchorsChanged = [this] (const auto&)
        { ++notifications; };
    }
};

// Whatever the mode, the file holds the curve that is heard, and saving changes nothing of the live curve.
TEST_P (PresetSaveTest, WritesTheCurveThatIsHeard)
{
    setUpCurve();
    // Captured before saving, so the file is compared with the sound as it was.
    const auto heardBefore = heard();
    const auto curveBefore = liveCurve();
    countNotifications();

    juce::MemoryBlock bytes;
    processor->getCurrentPresetData (bytes);
    const auto saved = decode (bytes);
    ASSERT_EQ (saved.size(), static_cast<size_t> (N));

    // Checks every seventh point within 1e-9, enough to catch a file that holds the raw base layer
    // instead of the heard curve.
    for (int i = 0; i < N; i += 7)
        ASSERT_NEAR (saved[static_cast<size_t> (i)], heardBefore[static_cast<size_t> (i)], 1e-9) << "saved, point " << i;

    EXPECT_TRUE (liveCurve() == curveBefore) << "the bake goes into the file only";
    EXPECT_EQ (notifications, 0);
}

// A save that cannot write its file leaves the curve, the sound and the undo history as they were.
TEST_P (PresetSaveTest, AFailedSaveChangesNothing)
{
    setUpCurve();
    // Two toggles and one undo leave one step to undo and one to redo, so both histories are
    // checked.
    controller().setNormalizationEnabledWithUndo (! model().isNormalizationEnabled(), {});
    controller().setNormalizationEnabledWithUndo (! model().isNormalizationEnabled(), {});
    ASSERT_TRUE (processor->undoManager.undo());
    const auto historyBefore = processor->undoManager.getUndoDescriptions();
    const auto redoBefore = processor->undoManager.getRedoDescriptions();
    const auto heardBefore = heard();
    const auto curveBefore = liveCurve();
    countNotifications();

    const auto& user = processor->presetManager->getUserPresetsFolder();
    ASSERT_TRUE (user.getChildFile ("Folder.tfunc").getChildFile ("inside").create()); // a folder that is not empty

    // One target's parent folder does not exist, and the other is a folder that is not empty;
    // neither can be written as a file.
    for (const auto& target : { user.getChildFile ("Missing").getChildFile ("Warm.tfunc"), user.getChildFile ("Folder.tfunc") })
    {
        SCOPED_TRACE (target.getFullPathName());
        EXPECT_FALSE (processor->presetManager->savePresetToFile (target));

        EXPECT_TRUE (liveCurve() == curveBefore);
        EXPECT_TRUE (heard() == heardBefore);
        EXPECT_EQ (notifications, 0);
        EXPECT_EQ (processor->undoManager.getUndoDescriptions(), historyBefore);
        EXPECT_EQ (processor->undoManager.getRedoDescriptions(), redoBefore);
    }
}

// Covers the Harmonic mode with amounts, with normalisation, with anchors only and neutral, plus
// Spline and Base with mixed layers and neutral Base.
INSTANTIATE_TEST_SUITE_P (
    Modes,
    PresetSaveTest,
    ::testing::Values (SaveCase { "harmonicWithAmounts", RenderMode::Harmonic, true, false, false },
                       SaveCase { "harmonicWithAmountsNormalised", RenderMode::Harmonic, true, false, true },
                       SaveCase { "harmonicWithAnchorsOnly", RenderMode::Harmonic, false, true, false },
                       SaveCase { "harmonicNeutral", RenderMode::Harmonic, false, false, false },
                       SaveCase { "splineWithAnchors", RenderMode::Spline, true, true, false },
                       SaveCase { "baseWithAmountsAndAnchors", RenderMode::Base, true, true, false },
                       SaveCase { "baseNeutral", RenderMode::Base, false, false, false }),
    [] (const auto& testInfo)
    { return testInfo.param.name; });

} // namespace
