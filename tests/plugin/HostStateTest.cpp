/*
 * Tests how the processor's host state is saved and restored: whole, partial, out-of-range and
 * damaged blobs, and restores and state requests made on a thread other than the message thread.
 * Most table cases start from a processor built by makeKnownProcessor, pass one blob to
 * setStateInformation, run the message loop briefly, then compare each observable field with an
 * Expected whose empty fields mean the known value stays. A refused blob must leave the serialized
 * state and the undo history exactly as they were. The other tests cover round trips, destruction
 * while a restore is still posted, hostile parameter values, the odd-symmetry switch, and state
 * requests racing edits on the message thread.
 */
#include "ProcessorTestHelpers.h"
#include "support/MessageLoop.h"
#include "support/TemporaryPresetFolders.h"

#include <gtest/gtest.h>

#include "presets/PresetFormat.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <thread>

using namespace plugin_test;
using RenderMode = dsp_core::LayeredTransferFunction::RenderMode;

namespace
{
// The preset path the known processor holds; table rows whose Expected leaves path empty compare
// against it.
const juce::String knownPath ("/presets/Known.tfunc");

// Holds a single PARAM child, for inputGain only; the outputGain and dry_wet_mix checks in the
// table test depend on the other parameters being absent from this tree.
juce::ValueTree parametersTree (float inputGain)
{
    juce::ValueTree tree ("PARAMETERS");
    juce::ValueTree parameter ("PARAM");
    parameter.setProperty ("id", "inputGain", nullptr);
    parameter.setProperty ("value", inputGain, nullptr);
    tree.appendChild (parameter, nullptr);
    return tree;
}

// Copies each named value onto a childless tree of the given type; the settings and PARAM trees
// below are built with it.
juce::ValueTree treeWith (const juce::Identifier& type, const juce::NamedValueSet& properties)
{
    juce::ValueTree tree (type);
    for (const auto& p : properties)
        tree.setProperty (p.name, p.value, nullptr);
    return tree;
}

/** A transfer-function tree of the given type whose curve is 0.25 x, with extra properties. */
juce::ValueTree curveTree (const juce::NamedValueSet& properties, const juce::Identifier& type = "LayeredTransferFunction")
{
    // A 16384-entry table over -1 to 1, the size the tests read at index 16383 (x = 1), so that
    // last entry equals the slope, 0.25 here.
    dsp_core::LayeredTransferFunction model (16384, -1.0, 1.0);
    drawCurve (model, [] (double x)
               { return 0.25 * x; });
    auto tree = treeWith (type, properties);
    const auto source = model.toValueTree();
    for (int i = 0; i < source.getNumProperties(); ++i)
        tree.setProperty (source.getPropertyName (i), source[source.getPropertyName (i)], nullptr);
    for (const auto& child : source)
        tree.appendChild (child.createCopy(), nullptr);
    // Set a second time, after the model's own properties, so a caller's property wins over any of
    // the same name the model wrote.
    for (const auto& p : properties)
        tree.setProperty (p.name, p.value, nullptr);
    return tree;
}

// All three settings present, each differing from the known processor's (oversampling 2, DC
// blocking off, soft clipping off), so applying this tree shows in every settings field.
const juce::ValueTree validSettings = treeWith ("PluginSettings", { { "oversampling", 1 }, { "dcBlocking", true }, { "softClipping", true } });

// The table's anchors check expects this count, 3, to stay whenever a restore leaves the spline
// layer alone.
const std::vector<dsp_core::SplineAnchor> knownAnchors { { -1.0, -1.0, false, 0.0 }, { -0.5, 0.5, false, 0.0 }, { 1.0, 1.0, false, 0.0 } };

/**
    A processor in a known state: parameters, settings, curve 0.5 x and three anchors in Spline
    mode, a preset path, odd symmetry off, one undo step.
*/
std::unique_ptr<PluginAudioProcessor> makeKnownProcessor (const test_support::TemporaryPresetFolders& presetFolders)
{
    // The preset folders must outlive the returned processor, since it is built on their
    // locations.
    auto processor = std::make_unique<PluginAudioProcessor> (presetFolders.locations());
    setParameter (*processor, "inputGain", 6.0f);
    setParameter (*processor, "outputGain", -3.0f);
    setParameter (*processor, "dry_wet_mix", 50.0f);
    processor->setOversamplingIndex (2);
    processor->settings.dcBlockingEnabled = false;
    auto& model = processor->transferFunction.getTransferFunction();
    drawCurve (model, [] (double x)
               { return 0.5 * x; });
    processor->controller->setSplineAnchors (knownAnchors, {});
    // Editing mode 2 goes with Spline rendering, the same pair the editingModeSpline row expects
    // back after a restore.
    processor->editingMode = 2;
    model.setRenderMode (RenderMode::Spline);
    processor->controller->setCurrentPresetPath (knownPath);
    processor->controller->setOddSymmetryEnabledWithUndo (false, {});
    // Clearing here drops the odd-symmetry step, so only the soft-clipping change below remains:
    // the one undo step a refused blob must leave in place.
    processor->undoManager.clearUndoHistory();
    processor->setSoftClippingEnabledWithUndo (false);
    return processor;
}

/** What a restore left; an empty field means "as before". */
struct Expected
{
    bool refused = false; // nothing changes at all, the undo history included
    // Set by every row that applies a parameter tree; when set, the table test also expects
    // outputGain and dry_wet_mix back at their defaults of 0 and 100.
    std::optional<float> inputGain;
    std::optional<int> oversampling;
    std::optional<bool> dcBlocking, softClipping;
    // The value at the table's last entry, read as the curve's slope; unset means the known 0.5.
    std::optional<double> curveSlope;
    std::optional<int> editingMode;
    std::optional<RenderMode> renderMode;
    std::optional<juce::String> path;
    std::optional<bool> oddSymmetry;
    // Number of spline anchors after the restore; unset means the three knownAnchors stay.
    std::optional<size_t> anchors;
};

// One table row: its name becomes the test's suffix, the blob is built anew on each run by calling
// the function, and expected is what the processor must show afterwards.
struct StateCase
{
    const char* name;
    std::function<juce::MemoryBlock()> blob;
    Expected expected;
};

// Member order matters: presetFolders is declared first, so it exists when the processor is built
// from its locations.
class HostStateTable : public ::testing::TestWithParam<StateCase>
{
protected:
    test_support::TemporaryPresetFolders presetFolders;
    std::unique_ptr<PluginAudioProcessor> processor = makeKnownProcessor (presetFolders);
};

TEST_P (HostStateTable, AppliesAsDocumentedOrRefusesWithNothingChanged)
{
    const auto& c = GetParam();
    auto& p = *processor;
    auto& model = p.transferFunction.getTransferFunction();
    // Snapshot of the whole serialized state, compared only for refused rows to prove nothing at
    // all changed.
    const auto stateBefore = stateOf (p);

    const auto blob = c.blob();
    p.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
    // Gives work the restore posted to the message thread a chance to run before any field is
    // read.
    test_support::runMessageLoop (10);

    const auto& e = c.expected;
    if (e.refused)
    {
        EXPECT_TRUE (stateOf (p) == stateBefore);
        EXPECT_TRUE (p.undoManager.canUndo()) << "a refused blob keeps the undo history";
        return;
    }

    EXPECT_FALSE (p.undoManager.canUndo()) << "every restore of a parameter tree clears the history";
    // A restored parameter tree sets the parameters it lacks to their defaults.
    EXPECT_EQ (parameterValue (p, "inputGain"), e.inputGain.value_or (6.0f));
    // Whether inputGain is set stands for whether a parameter tree was applied: then the absent
    // outputGain and mix fall to their defaults, otherwise the known -3 and 50 remain.
    EXPECT_EQ (parameterValue (p, "outputGain"), e.inputGain ? 0.0f : -3.0f);
    EXPECT_EQ (parameterValue (p, "dry_wet_mix"), e.inputGain ? 100.0f : 50.0f);
    EXPECT_EQ (p.settings.oversamplingIndex.load(), e.oversampling.value_or (2));
    // Expected latency in samples, indexed by oversampling index 0 to 4; for example the known
    // index 2 reports 4 and the restored index 1 reports 3.
    const int latencies[] = { 0, 3, 4, 4, 5 };
    EXPECT_EQ (p.getLatencySamples(), latencies[e.oversampling.value_or (2)]);
    EXPECT_EQ (p.settings.dcBlockingEnabled.load(), e.dcBlocking.value_or (false));
    EXPECT_EQ (p.settings.softClippingEnabled.load(), e.softClipping.value_or (false));
    // Index 16383 is the last entry, so this reads 0.5 for the known 0.5 x curve and 0.25 after
    // the 0.25 x curve is restored.
    EXPECT_DOUBLE_EQ (model.getBaseLayerValue (16383), e.curveSlope.value_or (0.5));
    EXPECT_EQ (p.editingMode.load(), e.editingMode.value_or (2));
    EXPECT_EQ (model.getRenderMode(), e.renderMode.value_or (RenderMode::Spline));
    EXPECT_EQ (p.controller->getCurrentPresetPath(), e.path.value_or (knownPath));
    EXPECT_EQ (p.controller->isOddSymmetryEnabled(), e.oddSymmetry.value_or (false));
    EXPECT_EQ (model.getSplineLayer().getAnchors().size(), e.anchors.value_or (knownAnchors.size()));
}

// Parameters, validSettings and the 0.25 x curve; a caller passing its own curve properties
// replaces both defaults, so fullBlob ({}) carries neither an editing mode nor a path.
juce::MemoryBlock fullBlob (const juce::NamedValueSet& curveProperties = { { "editingMode", 1 }, { "currentPresetPath", "/new.tfunc" } })
{
    return blobOf ({ parametersTree (-12.0f), validSettings, curveTree (curveProperties) });
}

Expected refused()
{
    Expected e;
    e.refused = true;
    return e;
}

// Only a parameter tree applied: inputGain becomes -12 and every other field stays as known.
Expected parametersRestored()
{
    Expected e;
    e.inputGain = -12.0f;
    return e;
}

// Oversampling as given after clamping, and DC blocking and soft clipping on even when the
// settings tree omits them, as in the settingsWithMissingProperties row.
Expected settingsRestored (int oversampling)
{
    auto e = parametersRestored();
    e.oversampling = oversampling;
    e.dcBlocking = true;
    e.softClipping = true;
    return e;
}

// Every tree applied; Harmonic is the render mode the table pairs with editing mode 1, and no
// anchors remain because the restored curve tree brings its own empty spline layer.
Expected fullyApplied()
{
    Expected e;
    e.inputGain = -12.0f;
    e.oversampling = 1;
    e.dcBlocking = true;
    e.softClipping = true;
    e.curveSlope = 0.25;
    e.editingMode = 1;
    e.renderMode = RenderMode::Harmonic;
    e.path = "/new.tfunc";
    e.oddSymmetry = true; // not stored: the curve 0.25 x is odd
    e.anchors = 0; // the project brings none
    return e;
}

// Rows calling this pass curve properties without currentPresetPath, so the path is expected to
// stay knownPath while the mode pair varies.
Expected withMode (std::optional<int> mode, RenderMode renderMode)
{
    auto e = fullyApplied();
    e.editingMode = mode;
    e.renderMode = renderMode;
    e.path.reset();
    return e;
}

// Invalid values are replaced rather than refused: oversampling 7 and 1e300 clamp to 4 and -2 to
// 0, while an editing mode of 57 or NaN, or none at all, comes back as 1. A tree of an unexpected
// type is skipped and the rest still applies. Only blobs that are cut short, random or followed by
// extra bytes are refused as a whole.
INSTANTIATE_TEST_SUITE_P (
    Blobs,
    HostStateTable,
    ::testing::Values (
        StateCase { "wholeState", []
                    { return fullBlob(); },
                    fullyApplied() },
        StateCase { "parametersOnly", []
                    { return blobOf ({ parametersTree (-12.0f) }); },
                    parametersRestored() },
        StateCase { "settingsWithMissingProperties", []
                    { return blobOf ({ parametersTree (-12.0f), treeWith ("PluginSettings", { { "oversampling", 3 } }) }); },
                    settingsRestored (3) },
        StateCase { "oversamplingAboveRange", []
                    { return blobOf ({ parametersTree (-12.0f), treeWith ("PluginSettings", { { "oversampling", 7 } }) }); },
                    settingsRestored (4) },
        StateCase { "oversamplingBelowRange", []
                    { return blobOf ({ parametersTree (-12.0f), treeWith ("PluginSettings", { { "oversampling", -2 } }) }); },
                    settingsRestored (0) },
        StateCase { "oversamplingAsAHugeDouble", []
                    { return blobOf ({ parametersTree (-12.0f), treeWith ("PluginSettings", { { "oversampling", 1.0e300 } }) }); },
                    settingsRestored (4) },
        StateCase { "settingsOfAnotherType", []
                    { return blobOf ({ parametersTree (-12.0f), treeWith ("Settings", { { "oversampling", 3 } }) }); },
                    parametersRestored() },
        StateCase { "editingModeAbsent", []
                    { return fullBlob ({}); },
                    withMode (1, RenderMode::Harmonic) },
        StateCase { "editingModeDraw", []
                    { return fullBlob ({ { "editingMode", 0 } }); },
                    withMode (0, RenderMode::Base) },
        StateCase { "editingModeSpline", []
                    { return fullBlob ({ { "editingMode", 2 } }); },
                    withMode (2, RenderMode::Spline) },
        StateCase { "editingModeEquation", []
                    { return fullBlob ({ { "editingMode", 3 } }); },
                    withMode (3, RenderMode::Base) },
        StateCase { "editingModeOutOfRange", []
                    { return fullBlob ({ { "editingMode", 57 } }); },
                    withMode (1, RenderMode::Harmonic) },
        StateCase { "editingModeNaN", []
                    { return fullBlob ({ { "editingMode", std::numeric_limits<double>::quiet_NaN() } }); },
                    withMode (1, RenderMode::Harmonic) },
        StateCase { "oddSymmetryStoredOff", []
                    { return fullBlob ({ { "editingMode", 1 }, { "currentPresetPath", "/new.tfunc" }, { "oddSymmetryEnabled", false } }); },
                    []
                    {
                        // A stored false wins over what the odd 0.25 x curve alone would give.
                        auto e = fullyApplied();
                        e.oddSymmetry = false;
                        return e;
                    }() },
        StateCase { "transferFunctionWithoutASplineLayerKeepsTheAnchors", []
                    {
                        // Removing the SplineLayer child means the restore has no anchors to
                        // replace, so the known three stay.
                        auto curve = curveTree ({ { "editingMode", 1 }, { "currentPresetPath", "/new.tfunc" } });
                        curve.removeChild (curve.getChildWithName ("SplineLayer"), nullptr);
                        return blobOf ({ parametersTree (-12.0f), validSettings, curve }); },
                    []
                    {
                        auto e = fullyApplied();
                        e.anchors.reset();
                        return e;
                    }() },
        StateCase { "emptyPresetPathClearsIt", []
                    { return fullBlob ({ { "editingMode", 1 }, { "currentPresetPath", "" } }); },
                    []
                    {
                        // An empty stored path clears the current one rather than leaving
                        // knownPath in place.
                        auto e = fullyApplied();
                        e.path = juce::String();
                        return e;
                    }() },
        StateCase { "transferFunctionOfAnotherType", []
                    { return blobOf ({ parametersTree (-12.0f), validSettings, curveTree ({ { "editingMode", 0 }, { "currentPresetPath", "/x" } }, "Preset") }); },
                    settingsRestored (1) },
        StateCase { "cutInsideTheLastTree", []
                    {
                        // Dropping the last ten bytes cuts into the curve tree, and the two whole
                        // trees before it must not be applied either.
                        auto blob = fullBlob();
                        blob.setSize (blob.getSize() - 10);
                        return blob;
                    },
                    refused() },
        StateCase { "cutInsideTheFirstTree", []
                    {
                        // Seven bytes leave not even the first tree whole.
                        auto blob = fullBlob();
                        blob.setSize (7);
                        return blob;
                    },
                    refused() },
        StateCase { "randomBytes", []
                    {
                        juce::MemoryBlock blob (4096);
                        // A fixed seed gives the same 4096 bytes on every run, so a failure can be
                        // repeated.
                        std::mt19937 random (7);
                        for (size_t i = 0; i < blob.getSize(); ++i)
                            blob[i] = static_cast<char> (random());
                        return blob;
                    },
                    refused() },
        StateCase { "garbageAfterTheFirstTree", []
                    {
                        auto blob = blobOf ({ parametersTree (-12.0f) });
                        // Eight bytes after one whole tree; the blob is refused as a whole instead
                        // of applying the tree and ignoring the rest.
                        blob.append ("\x07garbage", 8);
                        return blob;
                    },
                    refused() }),
    [] (const auto& testInfo)
    { return testInfo.param.name; });

//==============================================================================
TEST (HostState, ARoundTripRestoresEverythingAndWritesTheSameBytes)
{
    test_support::TemporaryPresetFolders presetFolders;
    auto source = makeKnownProcessor (presetFolders);
    // Coefficient 3 set to 0.2, checked again on the target after the restore.
    source->transferFunction.getTransferFunction().setCoefficient (3, 0.2);
    const auto state = stateOf (*source);
    // Taking the state twice must not differ, or the byte comparison below would mean nothing.
    EXPECT_TRUE (stateOf (*source) == state) << "taking the state twice gives the same bytes";

    PluginAudioProcessor target (presetFolders.locations());
    target.setStateInformation (state.getData(), static_cast<int> (state.getSize()));

    // The restored target writes exactly the source's bytes.
    EXPECT_TRUE (stateOf (target) == state);
    EXPECT_EQ (parameterValue (target, "dry_wet_mix"), 50.0f);
    EXPECT_EQ (target.settings.oversamplingIndex.load(), 2);
    EXPECT_EQ (target.transferFunction.getTransferFunction().getCoefficient (3), 0.2);
    EXPECT_EQ (target.controller->getCurrentPresetPath(), knownPath);
    // A restore into a fresh instance leaves nothing to undo.
    EXPECT_FALSE (target.undoManager.canUndo());
}

// A host that loads a project on its own thread and saves at once loses nothing.
TEST (HostState, AStateTakenRightAfterAnOffThreadRestoreHoldsTheRestoredState)
{
    test_support::TemporaryPresetFolders presetFolders;
    auto source = makeKnownProcessor (presetFolders);
    const auto state = stateOf (*source);

    PluginAudioProcessor target (presetFolders.locations());
    // The target's last table entry before any restore; it must still be there when the host
    // thread returns.
    const double initialEnd = target.transferFunction.getTransferFunction().getBaseLayerValue (16383);
    juce::MemoryBlock taken;
    std::thread host ([&]
                      {
                          target.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
                          target.getStateInformation (taken); });
    host.join(); // the message thread has not run the posted restore yet

    EXPECT_EQ (target.transferFunction.getTransferFunction().getBaseLayerValue (16383), initialEnd) << "the model still holds its old curve";
    // The state taken on the host thread already holds the restored bytes although the model does
    // not yet.
    EXPECT_TRUE (taken == state);

    // Once the message thread runs the posted work, the model holds the source's 0.5 x curve.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&]
                                                    { return target.transferFunction.getTransferFunction().getBaseLayerValue (16383) == 0.5; }));
    EXPECT_TRUE (stateOf (target) == state);
}

// The host restores on its own thread while the message thread is busy elsewhere (here: waiting
// for the host thread): the host reads the restored values as soon as the call returns, and a value
// it sets afterwards outlives what the message thread does with the restore later.
TEST (HostState, ARestoreFromAHostThreadSetsTheValuesAtOnceAndNeverUndoesALaterHostValue)
{
    test_support::TemporaryPresetFolders presetFolders;
    auto source = makeKnownProcessor (presetFolders);
    // outputGain -6 differs from the default 0, so reading it proves the restore set it.
    setParameter (*source, "outputGain", -6.0f);
    const auto state = stateOf (*source);

    PluginAudioProcessor target (presetFolders.locations());
    // Gives the target an undo step, which the loop below waits to see cleared.
    target.setSoftClippingEnabledWithUndo (false);
    float readAfterTheRestore = 0.0f;

    std::thread host ([&]
                      {
                          target.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
                          readAfterTheRestore = parameterValue (target, "outputGain");
                          setParameter (target, "outputGain", 12.0f); });
    host.join();

    // The restored -6 was readable right after setStateInformation returned on the host thread,
    // before any message-loop run.
    EXPECT_EQ (readAfterTheRestore, -6.0f);
    // The mix restored from the state is in place at once as well.
    EXPECT_EQ (parameterValue (target, "dry_wet_mix"), 50.0f);

    EXPECT_TRUE (test_support::runMessageLoopUntil ([&]
                                                    { return ! target.undoManager.canUndo(); }))
        << "the restore clears the undo history on the message thread";
    test_support::runMessageLoop (200); // the parameter tree's own flushes
    // The 12 the host set after the restore survives the restore steps run later on the message
    // thread.
    EXPECT_EQ (parameterValue (target, "outputGain"), 12.0f);
    EXPECT_FALSE (target.undoManager.canUndo()) << "the restore cannot be undone";
    // Tree 0 of the written state is the parameter tree, and it also holds the host's 12.
    EXPECT_EQ (static_cast<float> (treesOf (stateOf (target)).at (0).getChildWithProperty ("id", "outputGain")["value"]), 12.0f);
}

/** Blocks of a loud signal in both precisions through a prepared processor: true when every output sample is finite. */
bool soundsFinite (PluginAudioProcessor& processor)
{
    // 256 frames per block, the size the caller prepares with; both precisions get the same
    // signal.
    juce::AudioBuffer<float> single (2, 256);
    juce::AudioBuffer<double> twice (2, 256);
    juce::MidiBuffer midi;
    bool finite = true;

    for (int block = 0; block < 4; ++block)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 256; ++i)
            {
                // A 0.8 amplitude sine whose phase runs on across blocks through block * 256 + i,
                // with each channel offset by c radians.
                const double x = 0.8 * std::sin (0.05 * (block * 256 + i) + c);
                single.setSample (c, i, static_cast<float> (x));
                twice.setSample (c, i, x);
            }

        processor.processBlock (single, midi);
        processor.processBlock (twice, midi);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 256; ++i)
                finite = finite && std::isfinite (single.getSample (c, i)) && std::isfinite (twice.getSample (c, i));
    }

    return finite;
}

// Values no parameter can hold, from a saved state or from the host's automation: NaN and infinity
// count as the default, a finite value as the nearest end of the range; the audio stays finite.
TEST (HostState, HostileParameterValuesAreMadeValidAndNeverReachTheAudio)
{
    test_support::TemporaryPresetFolders presetFolders;
    // Range and default of each parameter: the values a hostile value is expected to clamp to or
    // fall back on.
    const struct
    {
        const char* id;
        float minimum, maximum, defaultValue;
    } parameters[] = {
        { "inputGain", -36.0f, 36.0f, 0.0f },
        { "outputGain", -36.0f, 36.0f, 0.0f },
        { "dry_wet_mix", 0.0f, 100.0f, 100.0f },
    };
    const float nan = std::numeric_limits<float>::quiet_NaN(), infinity = std::numeric_limits<float>::infinity();

    for (const auto& parameter : parameters)
        for (const float hostile : { nan, infinity, -infinity, 1.0e9f, -1.0e9f, 1.0e38f })
        {
            SCOPED_TRACE (juce::String (parameter.id) + " = " + juce::String (hostile));
            // For example 1e9 for inputGain gives 36, -1e9 gives -36, NaN or infinity gives the
            // default 0, and 1e38 for dry_wet_mix gives 100.
            const float expected = std::isfinite (hostile) ? std::clamp (hostile, parameter.minimum, parameter.maximum) : parameter.defaultValue;

            // A fresh processor per value, so one hostile value cannot leave state behind for the
            // next.
            PluginAudioProcessor processor (presetFolders.locations());
            // Prepared so that soundsFinite runs real blocks through the chain.
            processor.prepareToPlay (48000.0, 256);
            juce::ValueTree tree ("PARAMETERS");
            tree.appendChild (treeWith ("PARAM", { { "id", parameter.id }, { "value", hostile } }), nullptr);
            const auto blob = blobOf ({ tree });
            processor.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));

            EXPECT_EQ (parameterValue (processor, parameter.id), expected);
            // The written state holds the repaired value, not the hostile one.
            EXPECT_EQ (static_cast<float> (treesOf (stateOf (processor)).at (0).getChildWithProperty ("id", parameter.id)["value"]), expected);
            EXPECT_TRUE (soundsFinite (processor));

            // Finite values have already been checked through the restore; only NaN and the
            // infinities go on to the automation path.
            if (std::isfinite (hostile))
                continue;

            // The host's own automation: the framework stores what it is given.
            processor.parameters.getParameter (parameter.id)->setValue (hostile);
            EXPECT_TRUE (soundsFinite (processor));
            // Whatever the framework stored, the written state carries the default in place of the
            // non-finite value.
            EXPECT_EQ (static_cast<float> (treesOf (stateOf (processor)).at (0).getChildWithProperty ("id", parameter.id)["value"]), parameter.defaultValue);
        }
}

TEST (HostState, ARestoreOnTheMessageThreadIsCompleteWhenItReturns)
{
    test_support::TemporaryPresetFolders presetFolders;
    auto source = makeKnownProcessor (presetFolders);
    source->editingMode = 0; // the base table sounds
    const auto state = stateOf (*source);

    PluginAudioProcessor target (presetFolders.locations());
    // A restore on the message thread must fire this notification exactly once before returning.
    int notified = 0;
    target.onTransferFunctionRestored = [&]
    { ++notified; };
    target.setStateInformation (state.getData(), static_cast<int> (state.getSize()));

    EXPECT_EQ (notified, 1);
    EXPECT_DOUBLE_EQ (target.transferFunction.getTransferFunction().getBaseLayerValue (16383), 0.5);
    // The visualizer curve's last point shows the new slope without any message-loop run.
    EXPECT_DOUBLE_EQ (target.transferFunction.getVisualizerCurve()[dsp_core::TransferFunctionEngine::displayCurveSize - 1], 0.5)
        << "rendered at once";
}

// A restore, on the message thread or posted from a host's, and a copy into a second instance
// bring the odd-symmetry switch the project had, set before the editor is told and recorded
// nowhere; a state written before the switch was kept sets it by the curve that is heard. Nothing
// of the curve the target held before outlives the restore.
TEST (HostState, OddSymmetryComesBackAsTheProjectHadIt)
{
    using Curve = double (*) (double);
    // Uneven: the 0.3 x squared term makes f(-x) differ from -f(x).
    const Curve uneven = [] (double x)
    { return 0.5 * x + 0.3 * x * x; };
    // Odd: sin (-2x) equals -sin (2x).
    const Curve odd = [] (double x)
    { return std::sin (2.0 * x); };

    // symmetrySaved is the source's switch, switchInTheState whether the blob keeps it,
    // symmetryAfter what the target must show, and targetHoldsOtherAnchors seeds the target with
    // knownAnchors in Spline mode first.
    struct Case
    {
        const char* name;
        int mode; // the source's editing mode
        Curve curve;
        bool symmetrySaved;
        bool switchInTheState;
        bool fromAHostThread;
        bool symmetryAfter;
        bool targetHoldsOtherAnchors = false;
    };

    // When the state keeps the switch it comes back as saved; when the switch is removed, an odd
    // curve turns it on and an uneven one turns it off.
    const Case cases[] {
        // The default curve with the switch turned off.
        { "offWithAnOddCurve", 0, odd, false, true, false, false },
        { "offWithAnOddCurveFromAHostThread", 0, odd, false, true, true, false },
        // A table that an edit under the switch left uneven (Remove DC, say).
        { "onWithAnUnevenCurve", 0, uneven, true, true, false, true },
        { "onWithAnUnevenCurveFromAHostThread", 0, uneven, true, true, true, true },
        // Saved in the harmonic mode, recalled over an instance holding another project's uneven anchors.
        { "harmonicProjectOverOtherAnchors", 1, odd, true, true, false, true, true },
        { "harmonicProjectOverOtherAnchorsWrittenBefore", 1, odd, true, false, false, true, true },
        // Written before the state kept the switch: the curve tells.
        { "unevenWrittenBefore", 0, uneven, true, false, false, false },
        { "unevenWrittenBeforeFromAHostThread", 0, uneven, true, false, true, false },
        { "oddWrittenBefore", 0, odd, false, false, false, true },
        { "oddWrittenBeforeFromAHostThread", 0, odd, false, false, true, true },
    };

    test_support::TemporaryPresetFolders presetFolders;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PluginAudioProcessor source (presetFolders.locations());
        source.editingMode = c.mode;
        source.controller->setOddSymmetryEnabledWithUndo (c.symmetrySaved, {});
        auto& curve = source.transferFunction.getTransferFunction();
        // Mode 1 pairs with Harmonic rendering; every other mode used here pairs with Base.
        curve.setRenderMode (c.mode == 1 ? RenderMode::Harmonic : RenderMode::Base);
        drawCurve (curve, c.curve);
        const auto saved = stateOf (source);
        // Tree 2 is the curve tree, and the source writes the switch in every case.
        ASSERT_TRUE (treesOf (saved).at (2).hasProperty ("oddSymmetryEnabled"));
        EXPECT_EQ (static_cast<bool> (treesOf (saved).at (2)["oddSymmetryEnabled"]), c.symmetrySaved);
        // Rows without the switch remove it from the saved blob before restoring.
        const auto state = c.switchInTheState ? saved : withOddSymmetrySwitch (saved, std::nullopt);

        // The target's switch starts opposite to what comes back.
        PluginAudioProcessor target (presetFolders.locations());
        target.controller->setOddSymmetryEnabledWithUndo (! c.symmetryAfter, {});
        if (c.targetHoldsOtherAnchors)
        {
            target.transferFunction.getTransferFunction().getSplineLayer().setAnchors (knownAnchors);
            target.transferFunction.getTransferFunction().setRenderMode (RenderMode::Spline);
            target.editingMode = 2;
        }
        // Records the switch as the callback fires, to prove it was already set when the editor
        // was told.
        std::optional<bool> symmetryWhenTold;
        target.onTransferFunctionRestored = [&]
        { symmetryWhenTold = target.controller->isOddSymmetryEnabled(); };

        if (c.fromAHostThread)
        {
            std::thread host ([&]
                              { target.setStateInformation (state.getData(), static_cast<int> (state.getSize())); });
            host.join();
            // From a host thread the callback comes later, on the message thread, so the loop runs
            // until it has fired.
            ASSERT_TRUE (test_support::runMessageLoopUntil ([&]
                                                            { return symmetryWhenTold.has_value(); }));
        }
        else
        {
            target.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        }

        EXPECT_EQ (symmetryWhenTold, c.symmetryAfter);
        EXPECT_EQ (target.controller->isOddSymmetryEnabled(), c.symmetryAfter);
        // No anchor survives the restore, including the knownAnchors seeded in the target.
        EXPECT_TRUE (target.transferFunction.getTransferFunction().getSplineLayer().getAnchors().empty());
        test_support::runMessageLoop (20);
        // After the posted steps have run, the switch change made by the restore is not undoable.
        EXPECT_FALSE (target.undoManager.canUndo());

        // Written back: the project as it came, its switch now in the state.
        EXPECT_TRUE (stateOf (target) == withOddSymmetrySwitch (saved, c.symmetryAfter));
    }
}

// Switched off, the curve stays as it is: a host that asks on its own thread right after still
// reads the switch as set, together with the curve.
TEST (HostState, AStateRequestOnAHostThreadReadsTheSwitchAsJustSet)
{
    test_support::TemporaryPresetFolders presetFolders;
    PluginAudioProcessor processor (presetFolders.locations());
    // Pumps the message loop while the host thread waits for its request, then reads the switch
    // from the curve tree of the state it got.
    const auto switchReadOnAHostThread = [&]
    {
        juce::MemoryBlock state;
        std::atomic<bool> done { false };
        std::thread host ([&]
                          {
                              processor.getStateInformation (state);
                              done = true; });
        // The request waits for the message thread to bring its copy up to date.
        EXPECT_TRUE (test_support::runMessageLoopUntil ([&]
                                                        { return done.load(); }));
        host.join();
        return static_cast<bool> (treesOf (state).at (2)["oddSymmetryEnabled"]);
    };

    // A new processor starts with the switch on.
    EXPECT_TRUE (switchReadOnAHostThread());
    const auto version = processor.transferFunction.getTransferFunction().getVersion();

    processor.controller->setOddSymmetryEnabledWithUndo (false, {});
    // Turning the switch off leaves the model's version as it was, so the curve itself did not
    // change.
    ASSERT_EQ (processor.transferFunction.getTransferFunction().getVersion(), version);
    EXPECT_FALSE (switchReadOnAHostThread());

    // Undo and redo of the switch must reach a host-thread request in the same way.
    processor.controller->undo();
    EXPECT_TRUE (switchReadOnAHostThread());
    processor.controller->redo();
    EXPECT_FALSE (switchReadOnAHostThread());
}

// Posted restore steps never run against a destroyed processor.
TEST (HostState, DestroyedWhileARestoreIsPendingNothingRunsLater)
{
    test_support::TemporaryPresetFolders presetFolders;
    auto source = makeKnownProcessor (presetFolders);
    const auto state = stateOf (*source);

    // Ten rounds, each destroying the target on the host thread right after the restore has posted
    // its steps.
    for (int round = 0; round < 10; ++round)
    {
        auto target = std::make_unique<PluginAudioProcessor> (presetFolders.locations());
        int notified = 0;
        target->onTransferFunctionRestored = [&]
        { ++notified; };

        std::thread host ([&]
                          {
                              target->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
                              target.reset(); });
        host.join();
        test_support::runMessageLoop (10);
        // The notification would come only from the posted steps, so zero shows none of them ran
        // against the destroyed target.
        EXPECT_EQ (notified, 0);
    }
}

// A host thread takes the state over and over while the message thread draws, loads presets and
// undoes: every table written is whole and one the model held (run under TSan too).
TEST (HostState, StateRequestsOnAHostThreadSeeOnlyWholeTablesTheModelHeld)
{
    test_support::TemporaryPresetFolders presetFolders;
    PluginAudioProcessor processor (presetFolders.locations());
    auto& model = processor.transferFunction.getTransferFunction();
    model.setRenderMode (RenderMode::Base);

    // Every constant the base table has held, starting with the value of its initial first entry.
    std::vector<double> held { model.getBaseLayerValue (0) };
    // The first value of each table the host thread wrote; written on the host thread, read only
    // after the join.
    std::set<double> seen;
    std::atomic<bool> stop { false };
    std::atomic<int> requests { 0 };
    bool torn = false;

    std::thread host ([&]
                      {
                          while (! stop)
                          {
                              const auto trees = treesOf (stateOf (processor));
                              const auto* data = trees.at (2).getChildWithName ("BaseLayer")["tableData"].getBinaryData();
                              const auto* values = static_cast<const double*> (data->getData());
                              const auto count = data->getSize() / sizeof (double);
                              // Each edit draws a constant, so any entry differing from the first
                              // means a table mixed from two different ones.
                              if (! std::all_of (values + 1, values + count, [&] (double v) { return v == values[0]; }))
                                  torn = true;
                              seen.insert (values[0]);
                              ++requests;
                          } });

    const auto preset = processor.presetManager->getUserPresetsFolder().getChildFile ("Flat.tfunc");
    // A flat 0.77 table written to the user folder; loading it is one more table the model can
    // hold.
    const auto bytes = Service::serializePreset (std::vector<double> (16384, 0.77), 16384).data;
    ASSERT_TRUE (preset.replaceWithData (bytes.getData(), bytes.getSize()));
    held.push_back (0.77);

    for (int edit = 1; edit <= 40; ++edit)
    {
        // Edits draw the constants 0.01 up to 0.40, one per edit.
        const double value = edit / 100.0;
        processor.controller->executeWithUndo ("Draw", [&]
                                               { drawCurve (model, [value] (double)
                                                            { return value; }); });
        held.push_back (value);

        // Edits 5, 15, 25 and 35 load the preset; edits 3, 10, 17, 24, 31 and 38 undo the last
        // step.
        if (edit % 10 == 5)
            processor.presetManager->loadPreset (preset);
        if (edit % 7 == 3)
            processor.controller->undo();

        const int before = requests;
        // Waits for at least two more finished requests, so the host thread reads the state after
        // each round of changes.
        test_support::runMessageLoopUntil ([&]
                                           { return requests > before + 1; });
    }

    stop = true;
    host.join();

    EXPECT_FALSE (torn);
    // Each value seen must be one the model held; a value that no edit, undo or preset load
    // produced fails here.
    for (const double value : seen)
        EXPECT_NE (std::find (held.begin(), held.end(), value), held.end()) << value;
}

} // namespace
