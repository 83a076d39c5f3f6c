/*
 * Tests HarmonicMode, a row of sliders that sets the wavetable mix (slider 0) and the harmonic
 * amounts (slider 1 and up), with a balance line above the row that names the slider under the
 * pointer. The fixture lays the mode out at the panel's 514 x 96 and registers it with a
 * ModeSwitcher. It answers the mode's pointer queries from the pointer member, which tests move to
 * stand in for the screen. Undo grouping is the main subject: a drag is filed as one step at the
 * release. A run of wheel or key events on one slider is one step, filed by a timer after the last
 * event or at once when something else happens. Any other value change is filed at once. Further
 * cases cover odd symmetry, the layout arithmetic, scrolling, shading, the hover name and
 * interruptions.
 */
#include "ui/editing/HarmonicMode.h"

#include "editing/Interruption.h"
#include "editing/ModeSwitcher.h"
#include "harness/EditorFixture.h"
#include "harness/MouseEvents.h"
#include "harness/Snapshot.h"
#include "ui/theme/ThemeTokens.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <tuple>

namespace
{
using transfer_function_editor::EditingMode;
using namespace ui_test;

class HarmonicModeTest : public EditorFixture
{
protected:
    HarmonicModeTest()
    {
        // The mode is held in an optional so the interruption cases can destroy it in the middle
        // of a drag.
        mode.emplace (controller);
        switcher.add (EditingMode::Harmonic, *mode);
        // Each query reads pointer at the time of the call, so assigning pointer in a test moves
        // the pointer the mode sees; while pointer is empty, the mode learns no position.
        mode->setPointerSource ([this]
                                { return pointer; });
        mode->setBounds (0, 0, 514, 96); // as the panel lays it out in the editor
        mode->setVisible (true);
        mode->activate (controller.captureSnapshot());
    }

    void setOddSymmetry (bool enabled)
    {
        // The history is cleared afterwards, so the symmetry change itself never shows in
        // undoNames.
        controller.setOddSymmetryEnabledWithUndo (enabled, {});
        undoManager.clearUndoHistory();
    }

    /** Distinct amounts, written straight into the model and shown by the sliders. */
    void setDistinctAmounts()
    {
        for (int i = 0; i < HarmonicMode::numSliders; ++i)
            model().setCoefficient (i, 0.01 * i);
        mode->syncSlidersFromModel();
    }

    std::vector<double> coefficients() { return model().getCoefficients(); }
    ui_core::VerticalSlider& slider (int index) { return mode->getSlider (index); }
    juce::Point<float> middleOf (juce::Component& c) { return c.getLocalBounds().getCentre().toFloat(); }
    juce::String balanceText() { return mode->getBalanceDisplay()->getLabel().getText(); }

    /** Runs the message loop until the pending burst has been recorded by its timer. */
    bool waitForTheBurstToEnd()
    {
        // Returns false if the burst is still pending when runMessageLoopUntil gives up.
        return test_support::runMessageLoopUntil ([this]
                                                  { return ! mode->isBurstPending(); });
    }

    ModeSwitcher switcher { controller, EditingMode::Harmonic };
    std::optional<HarmonicMode> mode;
    std::optional<juce::Point<float>> pointer; // where the mode finds the pointer on screen; nothing known at first
};

TEST_F (HarmonicModeTest, ActivatingRendersBaseAndHarmonicsAndShowsTheModelsAmounts)
{
    EXPECT_EQ (model().getRenderMode(), dsp_core::LayeredTransferFunction::RenderMode::Harmonic);
    for (int i = 0; i < HarmonicMode::numSliders; ++i)
        EXPECT_EQ (slider (i).getValue(), model().getCoefficient (i)) << "slider " << i;

    // Tooltips print the amount to two decimals; the model's defaults give 0 for the mix and 1 for
    // the first harmonic.
    EXPECT_EQ (slider (0).getTooltip(), "Wavetable Mix: 0.00");
    EXPECT_EQ (slider (1).getTooltip(), "Harmonic 1 Amount: 1.00");
    EXPECT_EQ (mode->getStatusText(), "") << "no slider is dragged";
    ASSERT_NE (mode->getBalanceDisplay(), nullptr);
    EXPECT_EQ (mode->getBalanceDisplay()->getLabel().getText(), "Harmonic Balance");
}

TEST_F (HarmonicModeTest, ABracketedDragIsOneUndoStepThatUndoTakesBackAcrossAll41Amounts)
{
    // With odd symmetry off, the even amounts keep their distinct values instead of being held at
    // 0, so the before and after vectors can differ at any index.
    setOddSymmetry (false);
    setDistinctAmounts();
    const auto before = coefficients();
    auto& third = slider (3);

    // The slider is pressed on its bottom pixel row and dragged to its middle, which the vertical
    // slider maps to about 0.5.
    mouse::press (third, { middleOf (third).x, static_cast<float> (third.getHeight() - 1) });
    mouse::drag (third, middleOf (third));
    EXPECT_TRUE (undoNames (undoManager).isEmpty()) << "nothing is recorded while the slider moves";
    EXPECT_EQ (model().getCoefficient (3), third.getValue()) << "the drag writes straight into the model";
    EXPECT_NEAR (third.getValue(), 0.5, 0.05);
    EXPECT_EQ (mode->getStatusText(), juce::String::formatted ("Harmonic 3 Amount: %.2f", third.getValue()));

    mouse::release (third, middleOf (third));
    EXPECT_EQ (undoNames (undoManager), juce::StringArray ({ "Adjust Harmonics" }));
    EXPECT_EQ (mode->getStatusText(), "");
    // At the release the status clears and the tooltip takes the final amount.
    EXPECT_EQ (third.getTooltip(), juce::String::formatted ("Harmonic 3 Amount: %.2f", model().getCoefficient (3)));

    ASSERT_TRUE (controller.undo());
    EXPECT_EQ (coefficients(), before);
    EXPECT_EQ (third.getValue(), before[3]) << "the sliders follow the undo";
}

TEST_F (HarmonicModeTest, TheStatusNamesTheWavetableMixWhileItsSliderIsDragged)
{
    auto& weight = slider (0);
    // A press on the top row of slider 0 sets the mix to 1.00, which the status shows while the
    // button is down.
    mouse::press (weight, { middleOf (weight).x, 0.0f });
    EXPECT_EQ (mode->getStatusText(), "Wavetable Mix: 1.00");

    mouse::release (weight, { middleOf (weight).x, 0.0f });
    EXPECT_EQ (mode->getStatusText(), "");
}

TEST_F (HarmonicModeTest, AValueChangeOutsideADragOrABurstIsRecordedAtOnce)
{
    auto& fifth = slider (5);
    // Each synchronous setValue outside a drag or burst is filed at once as its own "Apply
    // Harmonics", so two calls give two steps and one undo returns the slider to 0.25.
    fifth.setValue (0.25, juce::sendNotificationSync);
    fifth.setValue (0.5, juce::sendNotificationSync);
    EXPECT_EQ (undoNames (undoManager), juce::StringArray ({ "Apply Harmonics", "Apply Harmonics" }));
    EXPECT_EQ (model().getCoefficient (5), 0.5);
    EXPECT_FALSE (mode->isBurstPending());

    ASSERT_TRUE (controller.undo());
    EXPECT_EQ (fifth.getValue(), model().getCoefficient (5)) << "the slider follows the undo";
    EXPECT_EQ (fifth.getValue(), 0.25);
}

//==============================================================================
// Wheel steps and arrow keys on one slider come in bursts: one undo step each.

struct BurstCase
{
    const char* name;
    // The undo name that a burst of this kind is filed under: "Adjust Harmonics" for wheel steps
    // and "Apply Harmonics" for arrow keys.
    const char* description;
    std::function<void (juce::Component&)> step; // one event that raises the slider's amount
};

std::ostream& operator<< (std::ostream& os, const BurstCase& c) { return os << c.name; }

const BurstCase burstCases[] {
    { "wheel", "Adjust Harmonics", [] (juce::Component& c)
      { mouse::wheel (c, c.getLocalBounds().getCentre().toFloat(), 0.1f); } },
    { "arrowKey", "Apply Harmonics", [] (juce::Component& c)
      { EXPECT_TRUE (pressKey (c, juce::KeyPress::upKey)); } },
};

class HarmonicModeBurst : public HarmonicModeTest, public ::testing::WithParamInterface<BurstCase>
{
protected:
    void step (int index) { GetParam().step (slider (index)); }
    juce::String name() const { return GetParam().description; }
};

TEST_P (HarmonicModeBurst, ABurstOnOneSliderIsOneUndoStepRecordedAfterItsLastEvent)
{
    setOddSymmetry (false);
    setDistinctAmounts();
    const auto before = coefficients();

    // Twelve events in a row with no message loop between them, so the commit timer cannot fire
    // and they form one burst.
    for (int i = 0; i < 12; ++i)
    {
        const auto amount = model().getCoefficient (5);
        step (5);
        EXPECT_GT (model().getCoefficient (5), amount) << "each event changes the amount at once";
    }
    EXPECT_EQ (slider (5).getValue(), model().getCoefficient (5));
    EXPECT_TRUE (mode->isBurstPending());
    EXPECT_TRUE (undoNames (undoManager).isEmpty()) << "recorded only when the burst ends";

    // The burst is filed only when its timer runs, and the timer needs the message loop.
    ASSERT_TRUE (waitForTheBurstToEnd());
    EXPECT_EQ (undoNames (undoManager), juce::StringArray (name()));
    const auto after = coefficients();

    undo();
    EXPECT_EQ (coefficients(), before) << "one undo takes the whole burst back";
    EXPECT_EQ (slider (5).getValue(), before[5]);
    redo();
    EXPECT_EQ (coefficients(), after);

    // After the pause the next event starts a burst of its own.
    step (5);
    ASSERT_TRUE (waitForTheBurstToEnd());
    // A second step of the same name shows that the later event opened a burst of its own.
    EXPECT_EQ (undoNames (undoManager), juce::StringArray (name(), name()));
}

TEST_P (HarmonicModeBurst, AnUndoThatBypassesTheModeDropsThePendingBurstInsteadOfFilingItLate)
{
    // A change filed at once gives the direct undo below something to take back.
    slider (9).setValue (0.5, juce::sendNotificationSync);
    step (3);
    ASSERT_TRUE (mode->isBurstPending());

    undo(); // straight to the controller: the mode hears of it only through the restored amounts
    // The restored amounts cancel the pending burst, so it is dropped unfiled rather than recorded
    // on top of the undo.
    EXPECT_FALSE (mode->isBurstPending());
    EXPECT_EQ (slider (3).getValue(), model().getCoefficient (3));

    // Waiting 200 ms past burstCommitMs gives any leftover timer the chance to file late; the list
    // must stay empty and the undone change must stay redoable.
    test_support::runMessageLoop (HarmonicMode::burstCommitMs + 200);
    EXPECT_TRUE (undoNames (undoManager).isEmpty()) << "nothing is filed late";
    EXPECT_TRUE (controller.canRedo());
}

INSTANTIATE_TEST_SUITE_P (Editing, HarmonicModeBurst, ::testing::ValuesIn (burstCases), [] (const auto& testInfo)
                          { return std::string (testInfo.param.name); });

// What may happen while a burst is pending: each records the burst at once, before anything it
// records itself, so undo takes the burst back and nothing before it.
struct BurstEndCase
{
    const char* name;
    // Runs one interruption on the mode while a burst on slider 3 is pending.
    std::function<void (HarmonicMode&, const BurstCase&)> interrupt;
};

std::ostream& operator<< (std::ostream& os, const BurstEndCase& c) { return os << c.name; }

const BurstEndCase burstEnds[] {
    { "eventOnAnotherSlider", [] (HarmonicMode& m, const BurstCase& burst)
      { burst.step (m.getSlider (7)); } },
    { "pressOnASlider", [] (HarmonicMode& m, const BurstCase&)
      {
          // A plain click on slider 7, away from slider 3.
          mouse::press (m.getSlider (7), { 10.0f, 20.0f });
          mouse::release (m.getSlider (7), { 10.0f, 20.0f }); } },
    { "undoKey", [] (HarmonicMode& m, const BurstCase&)
      { EXPECT_FALSE (pressKey (m.getSlider (3), 'z', juce::ModifierKeys::commandModifier)) << "left to the editor's key commands"; } },
    { "focusLoss", [] (HarmonicMode& m, const BurstCase&)
      { m.getSlider (3).focusLost (juce::Component::focusChangedByMouseClick); } },
    { "deactivation", [] (HarmonicMode& m, const BurstCase&)
      { m.deactivate(); } },
};

class HarmonicModeBurstEnd : public HarmonicModeTest, public ::testing::WithParamInterface<std::tuple<BurstCase, BurstEndCase>>
{
};

TEST_P (HarmonicModeBurstEnd, ThePendingBurstIsRecordedFirst)
{
    const auto& [burst, end] = GetParam();
    // Slider 9's change is filed first, so the burst has an earlier step for the undos to stop at.
    slider (9).setValue (0.5, juce::sendNotificationSync);
    const auto before = coefficients();

    burst.step (slider (3));
    burst.step (slider (3));
    const auto burstEnd = model().getCoefficient (3);
    ASSERT_TRUE (mode->isBurstPending());

    end.interrupt (*mode, burst);
    const auto names = undoNames (undoManager);
    // undoNames lists the newest step first here: the last name is slider 9's change and the name
    // before it is the burst.
    ASSERT_GE (names.size(), 2) << "the burst is recorded at once";
    EXPECT_EQ (names[names.size() - 2], burst.description) << "right after the change before it";
    EXPECT_EQ (names[names.size() - 1], "Apply Harmonics");

    // Undoes whatever the interruption filed itself, leaving the burst and slider 9's change;
    // slider 3 must still hold the burst's final value.
    while (undoManager.getUndoDescriptions().size() > 2)
        undo();
    EXPECT_EQ (model().getCoefficient (3), burstEnd);
    undo();
    EXPECT_EQ (coefficients(), before) << "the burst is undone, the change before it is not";

    // After the commit time has passed, only slider 9's change may be left, since the undone burst
    // sits on the redo side.
    test_support::runMessageLoop (HarmonicMode::burstCommitMs + 200);
    EXPECT_EQ (undoNames (undoManager), juce::StringArray ("Apply Harmonics")) << "nothing is filed late";
}

INSTANTIATE_TEST_SUITE_P (
    Editing,
    HarmonicModeBurstEnd,
    ::testing::Combine (::testing::ValuesIn (burstCases), ::testing::ValuesIn (burstEnds)),
    [] (const auto& testInfo)
    { return std::string (std::get<0> (testInfo.param).name) + "_" + std::get<1> (testInfo.param).name; });

struct SwipeCase
{
    const char* name;
    int modeWidth;
    int viewPosition; // after the swipe
};

std::ostream& operator<< (std::ostream& os, const SwipeCase& c) { return os << c.name; }

class HarmonicModeSwipe : public HarmonicModeTest, public ::testing::WithParamInterface<SwipeCase>
{
};

TEST_P (HarmonicModeSwipe, ASidewaysWheelOrSwipeScrollsTheRowAndChangesNoAmount)
{
    setOddSymmetry (false);
    mode->setSize (GetParam().modeWidth, 96);
    const auto before = coefficients();

    auto& third = slider (3);
    // Two sideways swipes of -0.25 each, both moving the view towards the end of the row.
    mouse::swipe (third, middleOf (third), -0.25f);
    mouse::swipe (third, middleOf (third), -0.25f);

    // In the 514 px mode each swipe moves the view 56 px, so two give 112. A row 41 · 30 + 2 px
    // wide fits and cannot move from 0.
    EXPECT_EQ (mode->getViewport().getViewPositionX(), GetParam().viewPosition);
    EXPECT_EQ (coefficients(), before);
    EXPECT_FALSE (mode->isBurstPending());
    EXPECT_TRUE (undoNames (undoManager).isEmpty());

    // A swipe back the other way.
    mouse::swipe (third, middleOf (third), 0.25f);
    // The swipe back takes away one of the two steps: 112 becomes 56, and 0 stays 0.
    EXPECT_EQ (mode->getViewport().getViewPositionX(), GetParam().viewPosition / 2);
}

INSTANTIATE_TEST_SUITE_P (
    Editing,
    HarmonicModeSwipe,
    ::testing::Values (SwipeCase { "rowWiderThanTheView", 514, 2 * 56 }, SwipeCase { "rowThatFits", 41 * 30 + 2, 0 }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST_F (HarmonicModeTest, OddSymmetryHidesTheEvenHarmonicsAndHoldsThemAtZero)
{
    ASSERT_TRUE (controller.isOddSymmetryEnabled());
    for (int i = 0; i < HarmonicMode::numSliders; ++i)
    {
        // Slider 0 is the wavetable mix, not a harmonic, so only even indices from 2 up count as
        // even. Hidden sliders also get empty bounds.
        const bool even = i >= 2 && i % 2 == 0;
        EXPECT_EQ (slider (i).isVisible(), ! even) << "slider " << i;
        EXPECT_EQ (slider (i).getBounds().isEmpty(), even) << "slider " << i;
    }

    // An even amount the model still holds is written back as 0 by any change.
    model().setCoefficient (4, 0.7);
    // Any slider change writes the whole set back, and with odd symmetry on, an even amount goes
    // back as 0.
    slider (3).setValue (0.4, juce::sendNotificationSync);
    EXPECT_EQ (model().getCoefficient (4), 0.0);

    model().setCoefficient (4, 0.7);
    setOddSymmetry (false);
    EXPECT_TRUE (slider (4).isVisible());
    EXPECT_EQ (slider (4).getValue(), 0.7) << "shown again with the model's amount";
    EXPECT_FALSE (slider (4).getBounds().isEmpty());

    setOddSymmetry (true);
    EXPECT_FALSE (slider (4).isVisible());
    EXPECT_EQ (slider (4).getValue(), 0.0);
    EXPECT_EQ (model().getCoefficient (4), 0.0) << "the controller zeroes the even harmonics in this mode";
}

struct LayoutCase
{
    const char* name;
    int modeWidth;
    bool oddSymmetry;
    // sliderWidth is the expected width of each visible slider; scrolls tells whether the row
    // overflows the view.
    int sliderWidth;
    bool scrolls;
};

std::ostream& operator<< (std::ostream& os, const LayoutCase& c) { return os << c.name; }

class HarmonicModeLayout : public HarmonicModeTest, public ::testing::WithParamInterface<LayoutCase>
{
};

TEST_P (HarmonicModeLayout, SlidersShareTheWidthButNeverGetNarrowerThan24Pixels)
{
    const auto& c = GetParam();
    setOddSymmetry (c.oddSymmetry);
    mode->setSize (c.modeWidth, 96);

    auto& viewport = mode->getViewport();
    auto& container = mode->getSliderContainer();
    // With odd symmetry on, 21 sliders are visible: slider 0 plus the 20 odd harmonics. Without
    // it, all 41 are visible.
    const int visible = c.oddSymmetry ? 21 : 41;
    // The row height is 96 less a 1 px border above and below, less the balance line.
    const int rowHeight = 94 - HarmonicMode::balanceDisplayHeight;

    // The viewport sits inside the 1 px border and below the balance line, modeWidth - 2 wide.
    EXPECT_EQ (viewport.getBounds(), juce::Rectangle<int> (1, 1 + HarmonicMode::balanceDisplayHeight, c.modeWidth - 2, rowHeight));
    // Worked widths: 512 / 41 is under 24, so each slider is 24 and the 984 px row scrolls; 512 /
    // 21 rounds down to 24 and the 504 px row fits; 1230 / 41 is 30; 1598 / 21 rounds down to 76.
    EXPECT_EQ (slider (1).getWidth(), c.sliderWidth);
    const int next = c.oddSymmetry ? 3 : 2;
    EXPECT_EQ (slider (next).getX() - slider (1).getX(), c.sliderWidth) << "side by side";
    EXPECT_EQ (container.getWidth(), visible * c.sliderWidth);
    EXPECT_EQ (viewport.getHorizontalScrollBar().isVisible(), c.scrolls);
    // A visible horizontal scroll bar takes 12 px from the row's height.
    EXPECT_EQ (container.getHeight(), c.scrolls ? rowHeight - 12 : rowHeight) << "a visible scroll bar keeps its own strip";
    EXPECT_EQ (slider (1).getHeight(), container.getHeight());

    viewport.setViewPosition (200, 0);
    // A row that fits clamps any requested view position to 0.
    EXPECT_EQ (viewport.getViewPositionX(), c.scrolls ? 200 : 0);
}

TEST_P (HarmonicModeLayout, TheBalanceDisplayHasALineOfItsOwnAboveTheRow)
{
    const auto& c = GetParam();
    setOddSymmetry (c.oddSymmetry);
    mode->setSize (c.modeWidth, 96);

    auto* display = mode->getBalanceDisplay();
    ASSERT_NE (display, nullptr);
    const auto area = display->getBounds();
    EXPECT_TRUE (display->isVisible());
    EXPECT_TRUE (mode->getLocalBounds().contains (area));
    EXPECT_GE (area.getHeight(), 16) << "room for its 14-pixel text";
    EXPECT_EQ (area.getWidth(), c.modeWidth - 2);

    for (int i = 0; i < HarmonicMode::numSliders; ++i)
    {
        if (slider (i).isVisible())
        {
            // Each visible slider, mapped into mode coordinates, must stay clear of the balance
            // line.
            EXPECT_FALSE (mode->getLocalArea (&slider (i), slider (i).getLocalBounds()).intersects (area)) << "slider " << i;
        }
    }
    EXPECT_FALSE (mode->getViewport().getBounds().intersects (area)) << "nor the scroll bar";
}

INSTANTIATE_TEST_SUITE_P (
    Editing,
    HarmonicModeLayout,
    ::testing::Values (LayoutCase { "editorWidth", 514, false, 24, true },
                       LayoutCase { "editorWidthOddSymmetry", 514, true, 24, false },
                       LayoutCase { "wide", 41 * 30 + 2, false, 30, false },
                       LayoutCase { "wideOddSymmetry", 1600, true, 1598 / 21, false }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST_F (HarmonicModeTest, AScrolledRowIsShadedAtTheEndsWhereItContinues)
{
    setOddSymmetry (false);
    // All amounts are 0, so every slider draws alike and only shading can make neighbours differ.
    for (int i = 0; i < HarmonicMode::numSliders; ++i)
        model().setCoefficient (i, 0.0);
    mode->syncSlidersFromModel();

    const juce::Colour backdrop { 0xff242323 };
    // Brightness at y 40, inside the row, of the mode drawn over a fixed backdrop.
    const auto brightness = [&] (int x)
    { return snapshotOver (*mode, backdrop).getPixelAt (x, 40).getBrightness(); };

    // Pixel 3 of the first slider in view against the same pixel of its neighbour, at both ends.
    const auto leftShaded = [&]
    { return brightness (1 + 3) < brightness (1 + 24 + 3) - 0.01f; };
    const auto rightShaded = [&]
    { return brightness (1 + 504 - 24 + 20) < brightness (1 + 504 - 48 + 20) - 0.01f; };

    EXPECT_FALSE (leftShaded()) << "at the start nothing lies to the left";
    EXPECT_TRUE (rightShaded());

    mode->getViewport().setViewPosition (240, 0);
    EXPECT_TRUE (leftShaded());
    EXPECT_TRUE (rightShaded());

    // 984 - 512 = 472 is the furthest the 984 px row can scroll in the 512 px view.
    mode->getViewport().setViewPosition (984 - 512, 0);
    EXPECT_TRUE (leftShaded());
}

TEST_F (HarmonicModeTest, TheNameOfTheSliderUnderTheMouseIsDrawnAboveTheRow)
{
    const juce::Colour backdrop { 0xff242323 };
    const auto highlight = ui_core::themeColours().accentText;
    // The strip from the top of the mode down to the viewport, where the balance line is drawn.
    const juce::Rectangle<int> aboveTheRow { 0, 0, mode->getWidth(), mode->getViewport().getY() };
    EXPECT_EQ (countPixels (snapshotOver (*mode, backdrop), highlight, 2, aboveTheRow), 0);

    mouse::enter (slider (7), middleOf (slider (7)));
    ASSERT_EQ (balanceText(), "Harmonic 7 Mix");
    // Entering slider 7 draws its name in the accent colour, so more than 20 such pixels appear in
    // the strip.
    EXPECT_GT (countPixels (snapshotOver (*mode, backdrop), highlight, 2, aboveTheRow), 20);
}

TEST_F (HarmonicModeTest, TheTopLineIsDrawnInTheThemesWindowColour)
{
    const auto image = snapshotOver (*mode, juce::Colours::black);
    // Three columns along the top row, including both ends.
    for (const int x : { 0, 100, mode->getWidth() - 1 })
        EXPECT_TRUE (isNear (image.getPixelAt (x, 0), ui_core::themeColours().background)) << "at x " << x << ": " << describe (image.getPixelAt (x, 0));
}

//==============================================================================
// The name goes as soon as the pointer is off its slider, whether or not the exit event comes.

enum class Leave
{
    outOfTheWindow,
    ontoTheBalanceLine,
    rowScrolledAwayUnderIt,
    sliderHiddenByOddSymmetry,
    dragReleasedOutside
};

struct LeaveCase
{
    const char* name;
    Leave route;
};

std::ostream& operator<< (std::ostream& os, const LeaveCase& c) { return os << c.name; }

class HarmonicModeLeave : public HarmonicModeTest, public ::testing::WithParamInterface<LeaveCase>
{
};

TEST_P (HarmonicModeLeave, TheBalanceDisplayLetsGoOfASliderThePointerHasLeft)
{
    setOddSymmetry (false);
    auto& eighth = slider (8);
    const juce::Point<float> grip { 10.0f, 30.0f };
    // A screen point 50 px above and to the left of the mode, away from every slider.
    const auto outside = mode->localPointToGlobal (juce::Point<float> (-50.0f, -50.0f));

    pointer = eighth.localPointToGlobal (grip);
    mouse::enter (eighth, grip);
    ASSERT_EQ (balanceText(), "Harmonic 8 Mix");

    // The mode checks the pointer on a timer every hoverCheckIntervalMs; three intervals give the
    // check time to run.
    test_support::runMessageLoop (3 * HarmonicMode::hoverCheckIntervalMs);
    EXPECT_EQ (balanceText(), "Harmonic 8 Mix") << "kept while the pointer stays on the slider";

    // The pointer leaves by one route; no exit event comes.
    switch (GetParam().route)
    {
        case Leave::outOfTheWindow:
            pointer = outside;
            break;
        case Leave::ontoTheBalanceLine:
            pointer = mode->getBalanceDisplay()->localPointToGlobal (juce::Point<float> (100.0f, 8.0f));
            break;
        case Leave::rowScrolledAwayUnderIt:
            // Scrolling 200 px carries slider 8 away from under the unmoved pointer.
            mode->getViewport().setViewPosition (200, 0);
            break;
        case Leave::sliderHiddenByOddSymmetry:
            // Slider 8 is even, so turning odd symmetry on hides it under the pointer.
            setOddSymmetry (true);
            break;
        case Leave::dragReleasedOutside:
            // The press holds the slider while the pointer goes outside; the name stays until the
            // release there.
            mouse::press (eighth, grip);
            pointer = outside;
            mouse::drag (eighth, eighth.getLocalPoint (nullptr, outside));
            test_support::runMessageLoop (3 * HarmonicMode::hoverCheckIntervalMs);
            EXPECT_EQ (balanceText(), "Harmonic 8 Mix") << "the dragged slider holds the pointer until the release";
            mouse::release (eighth, eighth.getLocalPoint (nullptr, outside));
            break;
    }

    // No route sends an exit event, so only the timer's check can bring back the default text.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([this]
                                                    { return balanceText() == "Harmonic Balance"; }));
    EXPECT_FALSE (mode->getBalanceDisplay()->getLabel().isHighlighted());
}

INSTANTIATE_TEST_SUITE_P (
    Editing,
    HarmonicModeLeave,
    ::testing::Values (LeaveCase { "outOfTheWindow", Leave::outOfTheWindow },
                       LeaveCase { "ontoTheBalanceLine", Leave::ontoTheBalanceLine },
                       LeaveCase { "rowScrolledAwayUnderIt", Leave::rowScrolledAwayUnderIt },
                       LeaveCase { "sliderHiddenByOddSymmetry", Leave::sliderHiddenByOddSymmetry },
                       LeaveCase { "dragReleasedOutside", Leave::dragReleasedOutside }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

// The window may tell the pointer's place late (a window still being placed): a name let go while
// the pointer is still over the slider comes back with its next motion there.
TEST_F (HarmonicModeTest, AMotionOverASliderNamesItAgain)
{
    setOddSymmetry (false);
    auto& eighth = slider (8);
    const juce::Point<float> grip { 10.0f, 30.0f };

    // The pointer is reported outside, so the name set by the enter is let go at the next check.
    pointer = mode->localPointToGlobal (juce::Point<float> (-50.0f, -50.0f));
    mouse::enter (eighth, grip);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([this]
                                                    { return balanceText() == "Harmonic Balance"; }));

    pointer = eighth.localPointToGlobal (grip);
    // Once the pointer is reported over the slider, a 1 px move names the slider again at once.
    mouse::move (eighth, grip + juce::Point<float> (1.0f, 0.0f));
    EXPECT_EQ (balanceText(), "Harmonic 8 Mix");
    EXPECT_TRUE (mode->getBalanceDisplay()->getLabel().isHighlighted());
}

TEST_F (HarmonicModeTest, TheModeHoldsTheHarmonicsCallbackOnlyWhileActive)
{
    int ownerCalls = 0;
    // While the mode is inactive it has no balance display.
    mode->deactivate();
    EXPECT_EQ (mode->getBalanceDisplay(), nullptr);

    controller.onHarmonicsChanged = [&]
    { ++ownerCalls; };
    // Activation keeps the owner's onHarmonicsChanged and installs the mode's own callback in its
    // place.
    mode->activate (controller.captureSnapshot());

    model().setCoefficient (7, 0.6);
    controller.onHarmonicsChanged();
    EXPECT_EQ (slider (7).getValue(), 0.6) << "while active the callback resynchronises the sliders";
    EXPECT_EQ (ownerCalls, 0);

    mode->deactivate();
    controller.onHarmonicsChanged();
    EXPECT_EQ (ownerCalls, 1) << "deactivation gives the owner's callback back";

    setOddSymmetry (false);
    EXPECT_FALSE (slider (4).isVisible()) << "an inactive mode no longer follows the symmetry";
}

//==============================================================================
// Leaving the mode in the middle of a slider drag ends the drag.

class HarmonicModeInterrupted : public HarmonicModeTest, public ::testing::WithParamInterface<InterruptionCase>
{
};

TEST_P (HarmonicModeInterrupted, RecordsTheDragSoFarAndIgnoresWhatIsLeftOfIt)
{
    auto& third = slider (3);
    // The same drag as in the bracketed test: from the bottom row to the middle of slider 3.
    mouse::press (third, { middleOf (third).x, static_cast<float> (third.getHeight() - 1) });
    mouse::drag (third, middleOf (third));
    const auto dragged = coefficients();

    // modeChange leaves this mode through the switcher by switching to Draw; the other case
    // destroys the mode.
    if (GetParam().interruption == Interruption::modeChange)
    {
        switcher.setEditingMode (EditingMode::Draw);
    }
    else
    {
        mode.reset();
    }

    EXPECT_EQ (undoNames (undoManager), juce::StringArray ({ "Adjust Harmonics" }));

    if (mode.has_value())
    {
        // The rest of the gesture goes to the top of slider 3 but must change nothing.
        mouse::drag (mode->getSlider (3), { 10.0f, 0.0f });
        mouse::release (mode->getSlider (3), { 10.0f, 0.0f });
        EXPECT_EQ (coefficients(), dragged) << "the rest of the drag edits nothing";
        EXPECT_EQ (undoNames (undoManager).size(), 1);
        EXPECT_EQ (mode->getStatusText(), "");
    }
}

INSTANTIATE_TEST_SUITE_P (
    Editing,
    HarmonicModeInterrupted,
    allInterruptions(),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST_F (HarmonicModeTest, UndoingTheSwitchIntoTheModeMidDragDropsTheDrag)
{
    // Starting in Draw makes the user's switch into Harmonic an undoable step with its own
    // snapshot.
    switcher.setEditingMode (EditingMode::Draw);
    const auto before = coefficients();
    switcher.switchForUser (EditingMode::Harmonic, "Switch to Harmonic Mode");

    auto& third = slider (3);
    mouse::press (third, { middleOf (third).x, static_cast<float> (third.getHeight() - 1) });
    mouse::drag (third, middleOf (third));
    ASSERT_NE (coefficients(), before);

    // Undoing the switch goes back to Draw and restores the amounts from before the drag.
    ASSERT_TRUE (controller.undo());
    EXPECT_EQ (switcher.getEditingMode(), EditingMode::Draw);
    EXPECT_EQ (coefficients(), before);

    mouse::release (third, middleOf (third));
    EXPECT_FALSE (controller.canUndo()) << "nothing of the drag was recorded";
    // The release files nothing, so the switch stays redoable.
    EXPECT_EQ (undoManager.getRedoDescriptions(), juce::StringArray ({ "Switch to Harmonic Mode" }));
}

//==============================================================================
struct BalanceCase
{
    const char* name;
    int index;
    const char* text;
    bool highlighted;
};

std::ostream& operator<< (std::ostream& os, const BalanceCase& c) { return os << c.name; }

// Tests the display on its own, without a mode or a fixture.
class HarmonicBalance : public ::testing::TestWithParam<BalanceCase>
{
};

TEST_P (HarmonicBalance, NamesTheSliderUnderTheMouse)
{
    const auto& c = GetParam();
    ui_components::HarmonicBalanceDisplay display;
    display.setActiveHarmonic (c.index);
    EXPECT_EQ (display.getLabel().getText(), c.text);
    EXPECT_EQ (display.getLabel().isHighlighted(), c.highlighted);
}

INSTANTIATE_TEST_SUITE_P (
    Editing,
    HarmonicBalance,
    ::testing::Values (BalanceCase { "none", -1, "Harmonic Balance", false },
                       BalanceCase { "wavetable", 0, "Wavetable Mix", true },
                       BalanceCase { "seventh", 7, "Harmonic 7 Mix", true },
                       BalanceCase { "fortieth", 40, "Harmonic 40 Mix", true }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

} // namespace
