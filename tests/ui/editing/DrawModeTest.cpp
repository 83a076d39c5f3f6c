/*
 * Tests DrawMode through a Canvas that turns mouse events into stroke calls, on an EditorFixture
 * that supplies the controller, the model and the undo manager. Each test starts with the mode
 * already activated from a controller snapshot. The tests follow a stroke from press to release:
 * the normalisation stays frozen for the whole stroke, and nothing is recorded until the release
 * files one "Paint Stroke". A roller brush keeps painting on a timer while the pointer rests. A
 * stroke cut short by leaving the mode, destroying it or undoing the switch into it is either
 * recorded or dropped, and never leaves the freeze on.
 */
#include "ui/editing/DrawMode.h"

#include "editing/BrushType.h"

#include "editing/Interruption.h"
#include "editing/ModeSwitcher.h"
#include "harness/EditorFixture.h"
#include "harness/MouseEvents.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <optional>

namespace
{
using transfer_function_editor::BrushType;
using transfer_function_editor::EditingMode;
using namespace ui_test;

/** Stands in for the curve view: turns its mouse events into the stroke calls the editor makes. */
class Canvas : public juce::Component
{
public:
    explicit Canvas (std::optional<DrawMode>& modeToDrive)
        : mode (modeToDrive) { setBounds (0, 0, 400, 400); }

    // Press, drag and release map one to one onto beginStroke, continueStroke and endStroke, each
    // given the pointer in unit coordinates.
    void mouseDown (const juce::MouseEvent& e) override { mode->beginStroke (u (e), v (e)); }
    void mouseDrag (const juce::MouseEvent& e) override { mode->continueStroke (u (e), v (e)); }
    void mouseUp (const juce::MouseEvent&) override { mode->endStroke(); }

private:
    // u runs from 0 to 1 left to right and v from 1 to 0 top to bottom, both clamped: (200, 300)
    // gives u 0.5 and v 0.25, and a point left of the canvas gives u 0.
    double u (const juce::MouseEvent& e) const { return juce::jlimit (0.0, 1.0, static_cast<double> (e.position.x) / getWidth()); }
    double v (const juce::MouseEvent& e) const { return juce::jlimit (0.0, 1.0, 1.0 - static_cast<double> (e.position.y) / getHeight()); }

    // This is a reference to the fixture's optional, so the canvas reaches whatever mode is there
    // now; no event may arrive after a test has reset it.
    std::optional<DrawMode>& mode;
};

// On the 400 x 400 canvas (300, 100) is u = v = 0.75: table index 12288, target 0.5.
constexpr juce::Point<float> pressPoint { 300.0f, 100.0f };
constexpr int pressIndex = 12288;
constexpr double pressTarget = 0.5;

class DrawModeTest : public EditorFixture
{
protected:
    DrawModeTest()
    {
        // The mode is activated at once, so every test starts inside it with a snapshot to
        // restore.
        mode.emplace (controller);
        mode->activate (controller.captureSnapshot());
    }

    double sample (int index) { return model().getBaseLayerValue (index); }
    // Odd symmetry pairs index i with size - 1 - i, so index 0 mirrors the last index.
    int mirrorOf (int index) { return model().getTableSize() - 1 - index; }

    std::optional<DrawMode> mode;
    // Declared after mode, so it is destroyed before the mode it refers to.
    Canvas canvas { mode };
};

TEST_F (DrawModeTest, ActivatingRendersTheBaseTableAlone)
{
    EXPECT_EQ (model().getRenderMode(), dsp_core::LayeredTransferFunction::RenderMode::Base);
    EXPECT_TRUE (undoNames (undoManager).isEmpty()) << "entering the mode is the coordinator's transaction, not the mode's";
}

struct ClickCase
{
    const char* name;
    // When true, the clicked sample and its mirror are preset to the values the click paints, so
    // the click changes nothing; recorded lists the undo names expected afterwards.
    bool valueAlreadyThere;
    juce::StringArray recorded;
};

std::ostream& operator<< (std::ostream& os, const ClickCase& c) { return os << c.name; }

class DrawModeClick : public DrawModeTest, public ::testing::WithParamInterface<ClickCase>
{
};

TEST_P (DrawModeClick, AClickWithoutAMovePaintsOnceAndRecordsAStrokeOnlyWhenItChangedSomething)
{
    const auto& c = GetParam();
    if (c.valueAlreadyThere)
    {
        // A one-sample brush painting the value (and, mirrored, its negative) the table already holds.
        auto params = controller.getBrushSettings().getParameters();
        params.radius = 0;
        controller.getBrushSettings().setParameters (params);
        model().setBaseLayerValue (pressIndex, pressTarget);
        model().setBaseLayerValue (mirrorOf (pressIndex), -pressTarget);
    }
    const double before = sample (pressIndex);

    mouse::click (canvas, pressPoint);

    EXPECT_EQ (undoNames (undoManager), c.recorded);
    EXPECT_EQ (sample (pressIndex), pressTarget);
    EXPECT_EQ (sample (mirrorOf (pressIndex)), -pressTarget) << "odd symmetry is on by default";
    EXPECT_EQ (controller.getLastPaintedIndex(), pressIndex);

    // undo fails when nothing was recorded, as in paintsWhatIsAlreadyThere, so the restore is
    // checked only after a recorded stroke.
    if (controller.undo())
    {
        EXPECT_EQ (sample (pressIndex), before);
    }
}

INSTANTIATE_TEST_SUITE_P (
    Editing,
    DrawModeClick,
    ::testing::Values (ClickCase { "changesTheCurve", false, { "Paint Stroke" } },
                       ClickCase { "paintsWhatIsAlreadyThere", true, {} }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST_F (DrawModeTest, AStrokeFreezesTheNormalisationAndBecomesOneUndoStepAtTheRelease)
{
    const auto untouched = sample (mirrorOf (pressIndex));
    // (200, 300) is u 0.5 and v 0.25; the press alone already freezes the normalisation.
    mouse::press (canvas, { 200.0f, 300.0f });
    EXPECT_TRUE (model().isNormalizationFrozen());

    mouse::drag (canvas, { 250.0f, 200.0f });
    mouse::drag (canvas, pressPoint);
    EXPECT_TRUE (model().isNormalizationFrozen());
    EXPECT_TRUE (undoNames (undoManager).isEmpty()) << "nothing is recorded while the stroke runs";
    EXPECT_EQ (sample (pressIndex), pressTarget);

    mouse::release (canvas, pressPoint);
    EXPECT_FALSE (model().isNormalizationFrozen());
    EXPECT_EQ (undoNames (undoManager), juce::StringArray ({ "Paint Stroke" }));

    ASSERT_TRUE (controller.undo());
    // The mirror sample is restored too, although it was painted through symmetry while the drag
    // reached the press point.
    EXPECT_EQ (sample (mirrorOf (pressIndex)), untouched) << "one undo takes back the whole stroke";
}

TEST_F (DrawModeTest, ARollerPaintsOnItsTimerWhileThePointerRestsAndStopsWhenTheBrushChanges)
{
    controller.getBrushSettings().setType (BrushType::Roller);

    // Something for the roller to smooth.
    for (int i = pressIndex - 300; i <= pressIndex + 300; ++i)
        model().setBaseLayerValue (i, (i % 2 == 0) ? 0.9 : 0.1);

    mouse::press (canvas, pressPoint);
    ASSERT_TRUE (mode->isTimerRunning());
    EXPECT_EQ (mode->getTimerInterval(), DrawMode::continuousPaintIntervalMs);

    // The version is read after the press, so only a later paint made by the timer can move it
    // past this value.
    const auto afterPress = model().getVersion();
    const double pressed = sample (pressIndex + 1);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&]
                                                    { return model().getVersion() > afterPress; }))
        << "the timer paints without any mouse event";
    EXPECT_NE (sample (pressIndex + 1), pressed);

    // Changing the brush mid-stroke does not end the stroke; the running timer finds the standard
    // brush on its next tick.
    controller.getBrushSettings().setType (BrushType::Standard);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&]
                                                    { return ! mode->isTimerRunning(); }))
        << "the next tick finds a brush that does not paint on its own and stops";
    EXPECT_TRUE (model().isNormalizationFrozen()) << "the stroke itself goes on until the release";

    mouse::release (canvas, pressPoint);
    EXPECT_EQ (undoNames (undoManager), juce::StringArray ({ "Paint Stroke" }));
}

TEST_F (DrawModeTest, ReleasingARollerStopsItsTimer)
{
    controller.getBrushSettings().setType (BrushType::Roller);
    mouse::press (canvas, pressPoint);
    ASSERT_TRUE (mode->isTimerRunning());

    mouse::release (canvas, pressPoint);
    EXPECT_FALSE (mode->isTimerRunning());
    EXPECT_FALSE (model().isNormalizationFrozen());
}

//==============================================================================
// Leaving the mode in the middle of a stroke ends the stroke.

class DrawModeInterrupted : public DrawModeTest, public ::testing::WithParamInterface<InterruptionCase>
{
};

TEST_P (DrawModeInterrupted, RecordsTheStrokeSoFarAndReleasesTheFreeze)
{
    controller.getBrushSettings().setType (BrushType::Roller);
    mouse::press (canvas, { 200.0f, 300.0f });
    mouse::drag (canvas, pressPoint);
    ASSERT_TRUE (model().isNormalizationFrozen());

    // modeChange deactivates the mode and keeps it. The other case destroys it, so its destructor
    // has to record the stroke and release the freeze.
    if (GetParam().interruption == Interruption::modeChange)
        mode->deactivate();
    else
        mode.reset();

    EXPECT_FALSE (model().isNormalizationFrozen());
    EXPECT_EQ (undoNames (undoManager), juce::StringArray ({ "Paint Stroke" }));

    // Only a deactivated mode is still there to receive the rest of the gesture through the
    // canvas.
    if (mode.has_value())
    {
        EXPECT_FALSE (mode->isTimerRunning());

        // What is left of the gesture no longer paints, and its release records nothing.
        const auto version = model().getVersion();
        mouse::drag (canvas, { 100.0f, 100.0f });
        mouse::release (canvas, { 100.0f, 100.0f });
        EXPECT_EQ (model().getVersion(), version);
        EXPECT_EQ (undoNames (undoManager).size(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P (
    Editing,
    DrawModeInterrupted,
    allInterruptions(),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST_F (DrawModeTest, UndoingTheSwitchIntoTheModeMidStrokeDropsTheStrokeAndReleasesTheFreeze)
{
    // The switcher starts in Harmonic with only Draw registered. switchForUser records the switch
    // as one undo step together with its snapshot.
    ModeSwitcher switcher (controller, EditingMode::Harmonic);
    switcher.add (EditingMode::Draw, *mode);
    const double before = sample (pressIndex);

    switcher.switchForUser (EditingMode::Draw, "Switch to Paint Mode");
    mouse::press (canvas, { 200.0f, 300.0f });
    mouse::drag (canvas, pressPoint);
    ASSERT_NE (sample (pressIndex), before);

    // Undoing the switch restores the snapshot taken before it, which holds the curve as it was
    // before the press.
    ASSERT_TRUE (controller.undo());
    EXPECT_EQ (switcher.getEditingMode(), EditingMode::Harmonic);
    EXPECT_FALSE (model().isNormalizationFrozen());
    EXPECT_EQ (sample (pressIndex), before) << "the restore took the stroke back with the switch";

    // The release records nothing, so the undo manager keeps its redo of the switch; recording a
    // new action would have discarded it.
    mouse::release (canvas, pressPoint);
    EXPECT_FALSE (controller.canUndo()) << "nothing of the stroke was recorded";
    EXPECT_EQ (undoManager.getRedoDescriptions(), juce::StringArray ({ "Switch to Paint Mode" })) << "so the redo is still there";
}

} // namespace
