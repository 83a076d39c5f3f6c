/*
 * Tests the editing controller through a `ControllerRig` that holds a model, an undo manager, an
 * optional mode coordinator and an event log. The areas covered are odd symmetry, harmonic
 * application, entry to spline mode, spline fitting and baking, and preset initialisation. Most
 * tests check three things: the model's values, the undo history (descriptions and stored units),
 * and the exact order of callbacks the log records. Under odd symmetry the lower half of the table
 * is kept, the upper half is its negation, and the centre sample is zero.
 */
#include "ControllerRig.h"

#include "editing/OddSymmetry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <string>

using dsp_core::SplineAnchor;
using dsp_core::SplineFitter;
using test_support::ControllerRig;
using test_support::EditingMode;
using test_support::TransferFunctionController;
using RenderMode = dsp_core::LayeredTransferFunction::RenderMode;

namespace
{
// Table length and centre index taken from the rig so the checks follow its table size.
constexpr int n = ControllerRig::n;
constexpr int centre = ControllerRig::centre;

/** The first index j < centre - 1 whose pair j, n-1-j are not exact negatives, -1 when all are. */
int firstUnevenPair (const ControllerRig& rig)
{
    // Stops before centre - 1 because the partner of that last lower sample is the centre sample,
    // which symmetry zeroes rather than mirrors.
    for (int j = 0; j < centre - 1; ++j)
        if (rig.at (n - 1 - j) != -rig.at (j))
            return j;
    return -1;
}

/** An edit that notifies the symmetry listeners and records an edit of its own when told. */
struct EditingListener : TransferFunctionController::SymmetrySettingsListener
{
    // Registers on construction and unregisters in the destructor, so the controller never keeps a
    // pointer to a destroyed listener.
    explicit EditingListener (ControllerRig& rigToEdit)
        : rig (rigToEdit) { rig.controller.addSymmetrySettingsListener (this); }
    ~EditingListener() override { rig.controller.removeSymmetrySettingsListener (this); }

    // Each call writes coefficient 7 as 0.1 × calls, so every notification writes a new value and
    // leaves a command in the undo manager.
    void symmetrySettingsChanged() override
    {
        ++calls;
        rig.controller.executeWithUndo ("Enforce Anchor Symmetry", [this]
                                        { rig.model->setCoefficient (7, 0.1 * calls); });
    }

    ControllerRig& rig;
    int calls = 0;
};

//==============================================================================
class OddSymmetry : public ::testing::Test
{
protected:
    // The curve tanh(2x) + 0.2x² has an even part, so enabling symmetry must rewrite the table.
    // Coefficients 2 and 3 make the zeroing of even harmonics visible. Symmetry is switched off
    // and the history cleared so each test starts from off with nothing recorded.
    explicit OddSymmetry (bool withCoordinator = true)
        : rig (withCoordinator)
    {
        rig.fill ([] (double x)
                  { return std::tanh (2.0 * x) + 0.2 * x * x; });
        rig.model->setCoefficient (2, 0.3);
        rig.model->setCoefficient (3, 0.2);
        rig.controller.setOddSymmetryEnabledWithUndo (false, {});
        rig.undoManager.clearUndoHistory();
    }

    ControllerRig rig;
};

TEST_F (OddSymmetry, EnablingInTheHarmonicModeIsOneStepThatZeroesEvenHarmonicsAndMirrorsTheTable)
{
    const auto before = rig.controller.captureSnapshot();
    const double keptPartner = rig.at (centre - 1);
    // The log is attached after setup so it holds only the events caused by enabling.
    rig.log.attach (rig.controller);

    rig.controller.setOddSymmetryEnabledWithUndo (true, {});

    EXPECT_TRUE (rig.controller.isOddSymmetryEnabled());
    EXPECT_EQ (rig.undoManager.getUndoDescriptions(), juce::StringArray ({ "Enable Odd Symmetry" }));
    // Every even coefficient from 2 to 40 must be cleared, while odd coefficient 3 survives.
    for (int h = 2; h <= 40; h += 2)
        EXPECT_EQ (rig.model->getCoefficient (h), 0.0) << h;
    EXPECT_EQ (rig.model->getCoefficient (3), 0.2);
    EXPECT_EQ (firstUnevenPair (rig), -1);
    EXPECT_EQ (rig.at (centre), 0.0);
    EXPECT_EQ (rig.at (centre - 1), keptPartner);
    EXPECT_EQ (rig.log.events.back(), "symmetry");

    // Undo must restore the whole snapshot, table and harmonics included, in one step.
    ASSERT_TRUE (rig.controller.undo());
    EXPECT_TRUE (rig.controller.captureSnapshot() == before);
    EXPECT_FALSE (rig.controller.isOddSymmetryEnabled());
}

TEST_F (OddSymmetry, EnablingOutsideTheHarmonicModeKeepsTheHarmonics)
{
    // In equation mode enabling mirrors the table but leaves even harmonic 2 at 0.3.
    rig.coordinator.mode = EditingMode::Equation;
    rig.controller.setOddSymmetryEnabledWithUndo (true, {});

    EXPECT_EQ (rig.model->getCoefficient (2), 0.3);
    EXPECT_EQ (firstUnevenPair (rig), -1);
    EXPECT_EQ (rig.at (centre), 0.0);
}

// In spline mode the listener's edit lands in the same transaction: one description, but two
// stored units. The base table stays bit-identical.
TEST_F (OddSymmetry, InTheSplineModeTheListenersEditsJoinTheStep)
{
    rig.coordinator.mode = EditingMode::Spline;
    const auto table = rig.table();
    EditingListener listener (rig);

    rig.controller.setOddSymmetryEnabledWithUndo (true, {});

    EXPECT_EQ (listener.calls, 1);
    EXPECT_EQ (rig.undoManager.getUndoDescriptions(), juce::StringArray ({ "Enable Odd Symmetry" }));
    EXPECT_EQ (rig.undoManager.getNumberOfUnitsTakenUpByStoredCommands(), 2); // one unit per recorded command
    EXPECT_TRUE (test_support::sameBits (rig.table(), table)); // the base table is the spline mode's business
}

// In draw mode the listener's edit comes after the step is closed, so it becomes its own step and
// is listed first as the most recent.
TEST_F (OddSymmetry, InOtherModesTheListenersAreToldAfterTheStepIsClosed)
{
    rig.coordinator.mode = EditingMode::Draw;
    EditingListener listener (rig);

    rig.controller.setOddSymmetryEnabledWithUndo (true, {});

    EXPECT_EQ (rig.undoManager.getUndoDescriptions(), juce::StringArray ({ "Enforce Anchor Symmetry", "Enable Odd Symmetry" }));
}

// The parameter change made after enabling must form its own unnamed step (""). Undo then reverts
// only that change, and the symmetry flag stays on.
TEST_F (OddSymmetry, LaterChangesOfOthersDoNotJoinTheStep)
{
    // A host parameter is recorded by the framework straight into the undo manager, without a transaction of its own.
    juce::ValueTree parameters ("PARAMETERS");
    parameters.setProperty ("inputGain", 0.0, nullptr);

    rig.controller.setOddSymmetryEnabledWithUndo (true, {});
    parameters.setProperty ("inputGain", 0.5, &rig.undoManager);

    EXPECT_EQ (rig.undoManager.getUndoDescriptions(), juce::StringArray ({ "", "Enable Odd Symmetry" }));
    ASSERT_TRUE (rig.controller.undo());
    EXPECT_EQ (static_cast<double> (parameters["inputGain"]), 0.0);
    EXPECT_TRUE (rig.controller.isOddSymmetryEnabled());
}

// A table that is already odd needs no rewrite, so only the flag's command is stored and the table
// keeps its exact bits.
TEST_F (OddSymmetry, AnOddCurveRecordsOnlyTheFlag)
{
    rig.coordinator.mode = EditingMode::Draw;
    transfer_function_editor::makeBaseLayerOdd (*rig.model);
    const auto table = rig.table();

    rig.controller.setOddSymmetryEnabledWithUndo (true, {});

    EXPECT_EQ (rig.undoManager.getNumberOfUnitsTakenUpByStoredCommands(), 1); // the flag's command alone
    EXPECT_TRUE (test_support::sameBits (rig.table(), table));
}

// Disabling must not touch the table; the log shows a "state" event before "symmetry", and undo
// turns the flag back on.
TEST_F (OddSymmetry, DisablingLeavesTheCurveAndIsOneStep)
{
    rig.controller.setOddSymmetryEnabledWithUndo (true, {});
    const auto table = rig.table();
    rig.log.attach (rig.controller);

    rig.controller.setOddSymmetryEnabledWithUndo (false, {});

    EXPECT_TRUE (test_support::sameBits (rig.table(), table));
    EXPECT_EQ (rig.undoManager.getUndoDescription(), "Disable Odd Symmetry");
    EXPECT_EQ (rig.log.events, (std::vector<std::string> { "state", "symmetry" }));
    ASSERT_TRUE (rig.controller.undo());
    EXPECT_TRUE (rig.controller.isOddSymmetryEnabled());
}

// A restore sets the switch its project had without recording anything, and what a mode shows of
// the curve is renewed before the mode hears of the switch.
TEST_F (OddSymmetry, ARestoredSwitchIsSetAfterTheModesTakeTheCurveAndRecordsNothing)
{
    // flagBefore is the switch before the restore, restored is the value the project brings, and
    // events is the expected log order.
    struct Case
    {
        const char* name;
        bool flagBefore;
        bool restored;
        std::vector<std::string> events;
    };

    // Every case expects "anchors:3" then "harmonics" first, so the modes see the curve before the
    // switch. A symmetry event follows only when the flag actually changes.
    const Case cases[] {
        { "offWhileOn", true, false, { "anchors:3", "harmonics", "symmetry:off" } },
        { "onWhileOff", false, true, { "anchors:3", "harmonics", "symmetry:on" } },
        { "onWhileOn", true, true, { "anchors:3", "harmonics" } },
        { "offWhileOff", false, false, { "anchors:3", "harmonics" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh rig per case keeps one case's flag and log out of the next.
        ControllerRig r (true);
        r.controller.setOddSymmetryEnabledWithUndo (c.flagBefore, {});
        r.fill ([] (double x)
                { return std::tanh (2.0 * x) + 0.2 * x * x; });
        // Three anchors, so the restore reports "anchors:3".
        r.model->getSplineLayer().setAnchors ({ { -1.0, -1.0 }, { 0.0, 0.0 }, { 1.0, 1.0 } });
        r.undoManager.clearUndoHistory();
        const auto table = r.table();

        struct Listener : TransferFunctionController::SymmetrySettingsListener
        {
            explicit Listener (ControllerRig& rigToLog)
                : rig (rigToLog) {}
            // Logs the flag as read during the notification, which shows the switch is already set
            // when listeners are told.
            void symmetrySettingsChanged() override { rig.log.events.push_back (rig.controller.isOddSymmetryEnabled() ? "symmetry:on" : "symmetry:off"); }
            ControllerRig& rig;
        } listener (r);
        r.log.attach (r.controller);
        // Swaps the rig log's own symmetry listener for this one so the log records on or off
        // instead of a bare "symmetry".
        r.controller.removeSymmetrySettingsListener (&r.log);
        r.controller.addSymmetrySettingsListener (&listener);

        r.controller.adoptRestoredCurve (c.restored);

        EXPECT_EQ (r.controller.isOddSymmetryEnabled(), c.restored);
        EXPECT_EQ (r.log.events, c.events);
        EXPECT_EQ (r.undoSteps(), 0);
        EXPECT_TRUE (test_support::sameBits (r.table(), table)) << "the switch alone changes no curve";
        // Unregistered before the listener goes out of scope at the end of the iteration.
        r.controller.removeSymmetrySettingsListener (&listener);
    }
}

// Same fixture, but the rig has no coordinator.
class OddSymmetryWithoutCoordinator : public OddSymmetry
{
protected:
    OddSymmetryWithoutCoordinator()
        : OddSymmetry (false) {}
};

// Without a coordinator the table is mirrored, harmonic 2 is kept, and one undo step is recorded.
TEST_F (OddSymmetryWithoutCoordinator, MirrorsTheTableAndKeepsTheHarmonics)
{
    rig.controller.setOddSymmetryEnabledWithUndo (true, {});

    EXPECT_EQ (rig.model->getCoefficient (2), 0.3);
    EXPECT_EQ (firstUnevenPair (rig), -1);
    EXPECT_EQ (rig.undoSteps(), 1);
}

// The curve 0.3 + sin(5x) has an offset, so the centre sample starts non-zero and the zeroing can
// be observed.
TEST (OddTable, NegatesTheLowerHalfOntoTheUpperAndZeroesTheFirstUpperSample)
{
    ControllerRig rig;
    rig.fill ([] (double x)
              { return 0.3 + std::sin (5.0 * x); });
    const auto lower = rig.table();

    transfer_function_editor::makeBaseLayerOdd (*rig.model);

    for (int j = 0; j < centre; ++j)
        ASSERT_EQ (rig.at (j), lower[static_cast<size_t> (j)]);
    for (int j = 0; j < centre - 1; ++j)
        ASSERT_EQ (rig.at (n - 1 - j), -lower[static_cast<size_t> (j)]);
    EXPECT_EQ (rig.at (centre), 0.0);

    // Numerically odd with zeros of either sign: left exactly as it is.
    rig.model->setBaseLayerValue (10, 0.0);
    rig.model->setBaseLayerValue (n - 11, 0.0);
    rig.model->setBaseLayerValue (centre, -0.0);
    const auto odd = rig.table();
    transfer_function_editor::makeBaseLayerOdd (*rig.model);
    EXPECT_TRUE (test_support::sameBits (rig.table(), odd));
}

//==============================================================================
TEST (ControllerHarmonics, ApplyingFewerValuesChangesOnlyTheLeadingCoefficients)
{
    // Coefficient 5 is set beforehand to show that values past the supplied list are left alone.
    ControllerRig rig;
    rig.model->setCoefficient (5, 0.4);
    rig.log.attach (rig.controller);

    // Three values, so only coefficients 0 to 2 are touched; the infinite third value becomes 0.
    rig.controller.applyHarmonics ({ 0.5, 0.25, std::numeric_limits<double>::infinity() });

    EXPECT_EQ (rig.model->getCoefficient (0), 0.5);
    EXPECT_EQ (rig.model->getCoefficient (1), 0.25);
    EXPECT_EQ (rig.model->getCoefficient (2), 0.0); // not a finite amount
    EXPECT_EQ (rig.model->getCoefficient (5), 0.4);
    // One edit produces "harmonics", then "state", then a second "harmonics".
    EXPECT_EQ (rig.log.events, (std::vector<std::string> { "harmonics", "state", "harmonics" }));

    // Applying 0.5 to coefficient 0 again changes nothing, yet the harmonics callback still fires.
    rig.log.events.clear();
    rig.controller.applyHarmonics ({ 0.5 });
    EXPECT_EQ (rig.log.events, std::vector<std::string> { "harmonics" }); // nothing recorded, the sliders still resync
}

//==============================================================================
/** The curve as the editor shows it in the model's render mode. */
double shown (const dsp_core::LayeredTransferFunction& model, double x)
{
    // Evaluates the layer the render mode shows. Harmonic mode applies the normalisation scalar
    // only when normalisation is enabled, otherwise 1.0.
    switch (model.getRenderMode())
    {
        case RenderMode::Base:
            return model.evaluateBase (x);
        case RenderMode::Spline:
            return model.getSplineLayer().evaluate (x);
        case RenderMode::Harmonic:
        default:
            return model.evaluateForMode (x, model.isNormalizationEnabled() ? model.computeNormalizationScalar() : 1.0);
    }
}

std::vector<double> shownCurve (const dsp_core::LayeredTransferFunction& model)
{
    std::vector<double> curve;
    // 1001 samples from -1 to 1 in steps of 0.002.
    for (int k = 0; k <= 1000; ++k)
        curve.push_back (shown (model, -1.0 + k / 500.0));
    return curve;
}

// arrange builds the curve on the rig; an empty coordinatorMode means the rig has no coordinator.
struct EntryCase
{
    std::string name;
    std::function<void (ControllerRig&)> arrange;
    std::optional<EditingMode> coordinatorMode;
};

void PrintTo (const EntryCase& c, std::ostream* os) { *os << c.name; }

/** Harmonic mode with a third harmonic on the identity, normalised. */
void harmonicCurve (ControllerRig& rig)
{
    rig.model->setCoefficient (3, 0.3);
}

/** Harmonic mode, neutral amounts, a base table peaking at 0.5: shown scaled to a peak of 1. */
void scaledBaseCurve (ControllerRig& rig)
{
    // Coefficient 0 at 1 and coefficient 1 at 0 leave the base table as the shown curve, the same
    // pair a bake sets.
    rig.fill ([] (double x)
              { return 0.5 * std::sin (2.0 * x) / std::sin (2.0); });
    rig.model->setCoefficient (0, 1.0);
    rig.model->setCoefficient (1, 0.0);
}

/** The painting mode after a stroke that stored a normalisation scalar of 2: the table is shown as it is. */
void paintedCurve (ControllerRig& rig)
{
    // Same curve, switched to base rendering with the normalisation scalar updated from the table.
    scaledBaseCurve (rig);
    rig.model->setRenderMode (RenderMode::Base);
    rig.model->updateNormalization();
}

// Each case is combined with odd symmetry on or off.
class SplineModeEntry : public ::testing::TestWithParam<std::tuple<EntryCase, bool>>
{
};

TEST_P (SplineModeEntry, FitsTheCurveOnShowSoItDoesNotJump)
{
    const auto& [c, oddSymmetry] = GetParam();
    // A coordinator is created only when the case names a mode for it.
    ControllerRig rig (c.coordinatorMode.has_value());
    rig.coordinator.mode = c.coordinatorMode.value_or (EditingMode::Harmonic);
    rig.activateSplineModeOnSwitch();
    c.arrange (rig);
    // The rig starts with odd symmetry on, so only the off case needs a call.
    if (! oddSymmetry)
        rig.controller.setOddSymmetryEnabledWithUndo (false, {});
    const auto before = shownCurve (*rig.model);

    rig.controller.enterSplineMode ("Enter Spline Mode");

    ASSERT_EQ (rig.model->getRenderMode(), RenderMode::Spline);
    ASSERT_FALSE (rig.model->getSplineLayer().getAnchors().empty());
    const auto after = shownCurve (*rig.model);
    double worst = 0.0;
    for (size_t k = 0; k < before.size(); ++k)
        worst = std::max (worst, std::abs (after[k] - before[k]));
    // Entering spline mode may move no shown point by 0.05 or more across the 1001 samples.
    EXPECT_LT (worst, 0.05);
    EXPECT_EQ (rig.undoManager.getUndoDescription(), "Enter Spline Mode");
}

// Six curves × symmetry on/off gives twelve tests, named by the curve plus "OddSymmetry" or
// "NoSymmetry".
INSTANTIATE_TEST_SUITE_P (
    Curves,
    SplineModeEntry,
    ::testing::Combine (
        ::testing::Values (EntryCase { "HarmonicsWithoutCoordinator", harmonicCurve, std::nullopt },
                           EntryCase { "HarmonicsFromHarmonicMode", harmonicCurve, EditingMode::Harmonic },
                           EntryCase { "ScaledBaseWithoutCoordinator", scaledBaseCurve, std::nullopt },
                           EntryCase { "ScaledBaseFromHarmonicMode", scaledBaseCurve, EditingMode::Harmonic },
                           EntryCase { "PaintedWithoutCoordinator", paintedCurve, std::nullopt },
                           EntryCase { "PaintedFromDrawMode", paintedCurve, EditingMode::Draw }),
        ::testing::Bool()),
    [] (const auto& testInfo)
    { return std::get<0> (testInfo.param).name + (std::get<1> (testInfo.param) ? "OddSymmetry" : "NoSymmetry"); });

// With anchors already set, entry keeps them (still 3) instead of refitting, and the log shows
// this exact event order.
TEST (SplineModeEntryWithAnchors, KeepsTheAnchorsThereAre)
{
    ControllerRig rig;
    const std::vector<SplineAnchor> anchors { { -1.0, -1.0, false, 0.0 }, { 0.1, 0.4, false, 0.0 }, { 1.0, 1.0, false, 0.0 } };
    rig.controller.setSplineAnchors (anchors, {});
    rig.log.attach (rig.controller);

    rig.controller.enterSplineMode ("Enter Spline Mode");

    EXPECT_EQ (rig.model->getSplineLayer().getAnchors().size(), 3u);
    EXPECT_EQ (rig.log.events, (std::vector<std::string> { "anchors:3", "splineLayer:on", "splineLayer:on", "anchors:3", "harmonics", "state" }));
}

//==============================================================================
void expectOddAnchorSet (const std::vector<SplineAnchor>& anchors)
{
    // Tangents must be finite and x strictly increasing. An anchor at x = 0 must have y = 0, with
    // at most one such anchor. Every other anchor k must be the exact negation of anchor size - 1
    // - k.
    int atCentre = 0;
    for (size_t k = 0; k < anchors.size(); ++k)
    {
        const auto& a = anchors[k];
        ASSERT_TRUE (std::isfinite (a.tangent)) << k;
        if (k > 0)
        {
            ASSERT_GT (a.x, anchors[k - 1].x) << k;
        }
        if (a.x == 0.0)
        {
            EXPECT_EQ (a.y, 0.0);
            ++atCentre;
            continue;
        }
        const auto& mirror = anchors[anchors.size() - 1 - k];
        EXPECT_EQ (mirror.x, -a.x);
        EXPECT_EQ (mirror.y, -a.y);
    }
    EXPECT_LE (atCentre, 1);
}

TEST (SplineFit, UnderOddSymmetryTheAnchorsComeInMirroredPairsWithinTheBudget)
{
    ControllerRig rig;
    ASSERT_TRUE (rig.controller.applyUnifiedExpression ("tanh(3x) + 0.3*sin(9x)").success);

    // A generous budget of 128 and a tight one of 9 must each give more than four anchors, no more
    // than the budget, and an odd set.
    for (const int maxAnchors : { 128, 9 })
    {
        SplineFitter::FitConfig config;
        config.maxAnchors = maxAnchors;
        rig.controller.fitSplineFromBase (config);

        const auto anchors = rig.model->getSplineLayer().getAnchors();
        EXPECT_GT (anchors.size(), 4u);
        EXPECT_LE (anchors.size(), static_cast<size_t> (maxAnchors));
        expectOddAnchorSet (anchors);
    }
}

TEST (SplineFit, ANoisyOddCurveStaysWithinTheBudgetEitherWay)
{
    // Fixed seed, so the noisy curve is the same on every run.
    std::mt19937 rng (1);
    std::uniform_real_distribution<double> step (-0.02, 0.02);
    for (const bool oddSymmetry : { true, false })
    {
        ControllerRig rig;
        double walk = 0.0;
        // A random walk with steps of at most ±0.02, clamped to [-1, 1], written to each lower
        // sample and its negation to the mirrored sample.
        for (int i = 0; i < centre; ++i)
        {
            walk = std::clamp (walk + step (rng), -1.0, 1.0);
            rig.model->setBaseLayerValue (i, walk);
            rig.model->setBaseLayerValue (n - 1 - i, -walk);
        }
        rig.model->setCoefficient (0, 1.0);
        rig.model->setCoefficient (1, 0.0);
        rig.model->setRenderMode (RenderMode::Base);
        rig.controller.setOddSymmetryEnabledWithUndo (oddSymmetry, {});

        rig.controller.fitSplineFromBase ({});

        // With the default fit configuration the anchor count must stay within 128, whether or not
        // symmetry is on.
        EXPECT_LE (rig.model->getSplineLayer().getAnchors().size(), 128u) << oddSymmetry;
    }
}

TEST (SplineFit, MirroringKeepsOneAnchorAtTheCentre)
{
    // Two fitted anchors within 1e-6 of the centre would each become (0, 0).
    const std::vector<SplineAnchor> fitted { { -1.0, -0.9, false, 0.0 },
                                             { -0.4, -0.5, false, 0.0 },
                                             { -5e-7, 0.01, false, 0.0 },
                                             { 0.0, 0.02, true, 0.7 } };

    // The lower anchors -1 and -0.4, one centre anchor, and their mirrors 0.4 and 1 give five
    // anchors. The centre sits at index 2 as (0, 0), and the anchor at -5e-7 is not kept alongside
    // it.
    auto anchors = transfer_function_editor::mirrorLowerHalf (fitted);
    SplineFitter::computeTangents (anchors, {});

    ASSERT_EQ (anchors.size(), 5u);
    EXPECT_EQ (anchors[2].x, 0.0);
    EXPECT_EQ (anchors[2].y, 0.0);
    expectOddAnchorSet (anchors);
}

TEST (SplineFit, ANonSplineCurveIsBakedFirstAndTheFitIsNotRecordedByItself)
{
    ControllerRig rig;
    rig.controller.setOddSymmetryEnabledWithUndo (false, {});
    rig.undoManager.clearUndoHistory();
    // A non-zero harmonic 2 makes the shown curve differ from the bare table, so the fit must bake
    // it first.
    rig.model->setCoefficient (2, 0.4);
    rig.log.attach (rig.controller);

    rig.controller.fitSplineFromBase ({});

    // After baking, coefficient 2 is 0 and coefficient 0 is 1. No step is recorded, and only one
    // "anchors:" event fires.
    EXPECT_EQ (rig.model->getCoefficient (2), 0.0);
    EXPECT_EQ (rig.model->getCoefficient (0), 1.0);
    EXPECT_EQ (rig.undoSteps(), 0);
    ASSERT_EQ (rig.log.events.size(), 1u);
    EXPECT_EQ (rig.log.events[0].rfind ("anchors:", 0), 0u);
}

TEST (SplineAnchors, SettingThemComputesTangentsAndRaisesTheVersionOnly)
{
    ControllerRig rig;
    rig.log.attach (rig.controller);
    const auto version = rig.model->getVersion();

    // The end anchors take their single secant: (0.9 + 1) / 1 = 1.9 and (1 - 0.9) / 1 = 0.1. The
    // middle value 0.3 is what the tangent computation gives between those slopes.
    rig.controller.setSplineAnchors ({ { -1.0, -1.0, false, 0.0 }, { 0.0, 0.9, false, 0.0 }, { 1.0, 1.0, false, 0.0 } }, {});

    const auto anchors = rig.model->getSplineLayer().getAnchors();
    ASSERT_EQ (anchors.size(), 3u);
    EXPECT_DOUBLE_EQ (anchors[0].tangent, 1.9);
    EXPECT_DOUBLE_EQ (anchors[1].tangent, 0.3);
    EXPECT_DOUBLE_EQ (anchors[2].tangent, 0.1);
    // The model version rises by exactly one, with no callback and no undo step.
    EXPECT_EQ (rig.model->getVersion(), version + 1);
    EXPECT_TRUE (rig.log.events.empty());
    EXPECT_EQ (rig.undoSteps(), 0);
}

TEST (SplineBake, WritesTheSplineIntoTheTableAndSwitchesTheLayerOff)
{
    ControllerRig rig;
    rig.model->setRenderMode (RenderMode::Spline);
    rig.controller.setSplineAnchors ({ { -1.0, -0.5, false, 0.0 }, { 0.3, 0.6, false, 0.0 }, { 1.0, 0.8, false, 0.0 } }, {});
    const auto spline = rig.model->getSplineLayer().getAnchors();
    rig.log.attach (rig.controller);

    rig.controller.bakeSplineToBase();

    // Each table sample must equal the spline evaluated at that index's x, exactly.
    for (int i = 0; i < n; ++i)
        ASSERT_EQ (rig.at (i), SplineFitter::evaluateSpline (spline, rig.model->indexToX (i)));
    // Coefficients 0 and 1 are reset to 1 and 0 so the baked table shows unchanged.
    EXPECT_EQ (rig.model->getCoefficient (0), 1.0);
    EXPECT_EQ (rig.model->getCoefficient (1), 0.0);
    EXPECT_EQ (rig.model->getRenderMode(), RenderMode::Base);
    EXPECT_TRUE (rig.model->getSplineLayer().getAnchors().empty());
    EXPECT_EQ (rig.log.events, (std::vector<std::string> { "splineLayer:off", "anchors:0" }));
}

// Steep anchors in mirrored pairs, whose tangents the limiter would otherwise set apart: the table
// left behind is odd to rounding, the pair around x = 0 included.
TEST (SplineBake, AnOddSetLeavesAnOddTable)
{
    ControllerRig rig;
    rig.model->setRenderMode (RenderMode::Spline);
    // Anchors that are exact mirror pairs around (0, 0), with steep segments.
    const std::vector<SplineAnchor> anchors { { -1.0, -0.2 }, { -0.8, -0.95 }, { -0.5, -0.3 }, { -0.2, -0.9 }, { -0.05, -0.04 }, { 0.0, 0.0 }, { 0.05, 0.04 }, { 0.2, 0.9 }, { 0.5, 0.3 }, { 0.8, 0.95 }, { 1.0, 0.2 } };
    rig.controller.setSplineAnchors (anchors, {});

    rig.controller.bakeSplineToBase();

    // Each sample and its mirror must agree up to 1e-12 in magnitude with opposite sign.
    for (int j = 0; j < centre; ++j)
        ASSERT_NEAR (rig.at (n - 1 - j), -rig.at (j), 1.0e-12) << "sample " << j;
}

//==============================================================================
TEST (InitializePreset, ResetsTheBrushParametersButKeepsTheBrush)
{
    ControllerRig rig;
    auto& brush = rig.controller.getBrushSettings();
    // The Large size sets a radius of 400, which the assertion confirms before the reset.
    brush.setType (transfer_function_editor::BrushType::Roller);
    brush.applySize (transfer_function_editor::BrushSize::Large);
    ASSERT_EQ (brush.getParameters().radius, 400);

    rig.controller.initializePreset();

    // Type and size label survive; radius and strength return to 80 and 0.5.
    EXPECT_EQ (brush.getType(), transfer_function_editor::BrushType::Roller);
    EXPECT_EQ (brush.getSize(), transfer_function_editor::BrushSize::Large);
    EXPECT_EQ (brush.getParameters().radius, 80);
    EXPECT_EQ (brush.getParameters().strength, 0.5);
}

TEST (InitializePreset, ResetsEverythingInTheCallersTransactionAndTellsTheEditor)
{
    // Spline mode, anchors, grid step, symmetry off and a preset path all move the state away from
    // a fresh rig's.
    ControllerRig rig (true);
    rig.coordinator.mode = EditingMode::Spline;
    rig.model->setRenderMode (RenderMode::Spline);
    rig.controller.setSplineAnchors ({ { -1.0, -1.0, false, 0.0 }, { 1.0, 1.0, false, 0.0 } }, {});
    rig.controller.setGridStepWithUndo (0.0625, {});
    rig.controller.setOddSymmetryEnabledWithUndo (false, {});
    rig.controller.setCurrentPresetPath ("/presets/Warm.tfunc");
    const auto initial = ControllerRig().controller.captureSnapshot();
    juce::ValueTree parameters ("PARAMETERS");
    rig.log.attach (rig.controller);

    // The caller opens the transaction, so the reset and the later parameter change share it: two
    // actions under "Initialize Preset".
    rig.undoManager.beginNewTransaction ("Initialize Preset");
    rig.controller.initializePreset();
    parameters.setProperty ("inputGain", 0.5, &rig.undoManager);

    auto now = rig.controller.captureSnapshot();
    EXPECT_EQ (rig.coordinator.mode, EditingMode::Harmonic);
    now.editingMode = initial.editingMode; // the initial state was captured without a coordinator
    EXPECT_TRUE (now == initial);
    // The editor is told of each part that was reset, in this order, ending with "state".
    EXPECT_EQ (rig.log.events, (std::vector<std::string> { "splineLayer:off", "anchors:0", "harmonics", "normalization", "grid", "symmetry", "state" }));
    EXPECT_EQ (rig.undoManager.getUndoDescription(), "Initialize Preset");
    EXPECT_EQ (rig.undoManager.getNumActionsInCurrentTransaction(), 2);
}
} // namespace
