/*
 * Tests MixerDisplay, a read-out that shows input gain, output gain and mix from a parameter tree
 * and tracks hover over itself and a knob panel. ParameterHost supplies the tree. A parameter
 * change reaches the display through parameterChanged, which stores the value at once and leaves
 * the repaint to the message thread. Layout tests compare getTextLayout's cells with numbers
 * traced from the paddings, and painting tests sample corners and edges in each pointer state.
 * Hover tests replace the pointer source and popup callbacks with fields they set, then call
 * checkHover directly instead of waiting for the timer. Thread tests set parameters from another
 * thread while the display repaints, paints or is destroyed.
 */
#include "ui/widgets/MixerDisplay.h"

#include "harness/MouseEvents.h"
#include "harness/RepaintCounter.h"
#include "harness/Snapshot.h"
#include "support/MessageLoop.h"
#include "widgets/ParameterHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

namespace
{
using ui_core::MixerDisplay;
using namespace ui_test;

using Texts = std::array<juce::String, 3>;

// ---- Values ------------------------------------------------------------------------------------

struct ValueCase
{
    // Values set through the host in the parameters' own units, and the texts expected in the
    // order input, output, mix.
    const char* name;
    float inputGain, outputGain, mix;
    Texts shown;
};

class MixerValueText : public ::testing::TestWithParam<ValueCase>
{
};

TEST_P (MixerValueText, ParameterChangesShowWithOneDecimal)
{
    const auto& c = GetParam();
    ParameterHost host;
    MixerDisplay display (host.parameters);

    host.set ("inputGain", c.inputGain);
    host.set ("outputGain", c.outputGain);
    host.set ("dry_wet_mix", c.mix);

    // In the last case, -0.04 rounds to 0.0 and must show without a minus sign.
    EXPECT_EQ (display.getValueTexts(), c.shown);
}

INSTANTIATE_TEST_SUITE_P (
    Widgets,
    MixerValueText,
    ::testing::Values (ValueCase { "cutInputUnityOutputFullyWet", -12.5f, 0.0f, 100.0f, { "-12.5 dB", "0.0 dB", "100.0%" } },
                       ValueCase { "rangeEnds", -36.0f, 36.0f, 0.0f, { "-36.0 dB", "36.0 dB", "0.0%" } },
                       ValueCase { "roundedToOneDigit", 3.04f, 6.26f, 49.96f, { "3.0 dB", "6.3 dB", "50.0%" } },
                       ValueCase { "nearZeroHasNoMinusSign", -0.04f, 0.04f, 0.02f, { "0.0 dB", "0.0 dB", "0.0%" } }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST (MixerDisplay, StartsFromTheCurrentValuesAndASizeOf200By40)
{
    ParameterHost host;
    // Setting values before the display exists shows that it reads the tree when built; the
    // untouched output gain keeps its 0.0 dB.
    host.set ("inputGain", 4.5f);
    host.set ("dry_wet_mix", 30.0f);

    MixerDisplay display (host.parameters);
    EXPECT_EQ (display.getValueTexts(), (Texts { "4.5 dB", "0.0 dB", "30.0%" }));
    EXPECT_EQ (display.getBounds(), juce::Rectangle<int> (0, 0, 200, 40));
}

TEST (MixerDisplay, AParameterMissingFromTheTreeKeepsItsStartValue)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // The layout holds only outputGain, with a default of -6. The other two ids have no parameter,
    // so they show the start values 0.0 dB and 100.0%, while outputGain changes still arrive.
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "outputGain", 1 }, "Output Gain", -36.0f, 36.0f, -6.0f));
    ParameterHost host (std::move (layout));

    MixerDisplay display (host.parameters);
    EXPECT_EQ (display.getValueTexts(), (Texts { "0.0 dB", "-6.0 dB", "100.0%" }));

    host.set ("outputGain", 2.0f);
    EXPECT_EQ (display.getValueTexts(), (Texts { "0.0 dB", "2.0 dB", "100.0%" }));
}

TEST (MixerDisplay, AnUnknownIdentifierStoresNothingButStillRepaints)
{
    ParameterHost host;
    MixerDisplay display (host.parameters);
    display.setVisible (true);
    RepaintCounter repaints (display);

    // parameterChanged is called directly with an id the display does not know. The texts keep
    // their start values, but a repaint is still posted. Only the message loop delivers that
    // repaint, so the test runs it until one is counted.
    display.parameterChanged ("bypass", -20.0f);
    EXPECT_EQ (display.getValueTexts(), (Texts { "0.0 dB", "0.0 dB", "100.0%" }));
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&]
                                                    { return repaints.count() > 0; }));
}

// ---- Layout ------------------------------------------------------------------------------------

struct LayoutCase
{
    // The inner size is the size less twice each padding. The first two columns get a third of the
    // inner width and the last takes the rest, so 188 gives 62, 62, 64. The label row takes half
    // the inner height, then comes a 2-pixel gap, then the value row takes the rest, so 36 gives
    // 18, 2, 16.
    const char* name;
    int width, height, paddingX, paddingY;
    std::array<int, 3> columnWidths;
    // One inner pixel gives a label row of 0, a gap cut to 1 and a value row of 0. Paddings larger
    // than the read-out give zero-sized cells instead of negative ones.
    int labelHeight, gap, valueHeight;
};

class MixerTextLayout : public ::testing::TestWithParam<LayoutCase>
{
};

TEST_P (MixerTextLayout, LabelRowGapValueRowAndThreeColumns)
{
    const auto& c = GetParam();
    ParameterHost host;
    MixerDisplay display (host.parameters);
    auto style = display.getStyle();
    style.paddingX = c.paddingX;
    style.paddingY = c.paddingY;
    display.setStyle (style);
    display.setSize (c.width, c.height);

    const auto layout = display.getTextLayout();
    // Columns sit side by side from the left padding, so each cell starts where the previous one
    // ended.
    int x = c.paddingX;
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (layout.labels[i], juce::Rectangle<int> (x, c.paddingY, c.columnWidths[i], c.labelHeight));
        EXPECT_EQ (layout.values[i], juce::Rectangle<int> (x, c.paddingY + c.labelHeight + c.gap, c.columnWidths[i], c.valueHeight));
        x += c.columnWidths[i];
    }
}

INSTANTIATE_TEST_SUITE_P (
    Widgets,
    MixerTextLayout,
    ::testing::Values (LayoutCase { "editorSize", 200, 40, 6, 2, { 62, 62, 64 }, 18, 2, 16 },
                       LayoutCase { "defaultPaddings", 200, 40, 5, 5, { 63, 63, 64 }, 15, 2, 13 },
                       LayoutCase { "wider", 301, 40, 6, 2, { 96, 96, 97 }, 18, 2, 16 },
                       LayoutCase { "oneInnerPixelHigh", 200, 5, 6, 2, { 62, 62, 64 }, 0, 1, 0 },
                       LayoutCase { "paddingsLargerThanTheReadout", 10, 3, 6, 2, { 0, 0, 0 }, 0, 0, 0 }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

// ---- Painting ----------------------------------------------------------------------------------

const juce::Colour backdrop { 0xff000000 };

MixerDisplay::Style distinctStyle()
{
    MixerDisplay::Style s;
    s.backgroundColour = juce::Colour (0xff0000ff);
    s.hoverBackgroundColour = juce::Colour (0xff00ff00);
    s.pressedBackgroundColour = juce::Colour (0xffff0000);
    s.backgroundOpacity = 1.0f;
    // An opacity of 0.6 shows as alpha 0x99 in the expected fills, since 0.6 × 255 = 153.
    s.hoverBackgroundOpacity = 0.6f;
    s.pressedBackgroundOpacity = 0.6f;
    s.borderColour = juce::Colour (0xffffffff);
    s.borderOpacity = 1.0f;
    s.borderThickness = 2.0f;
    s.cornerRadius = 6.0f;
    s.paddingX = 6;
    s.paddingY = 2;
    return s;
}

// How each case brings the display into its state before the snapshot.
enum class Pointer
{
    away,
    over,
    pressed,
    onOpenPanel
};

struct PaintCase
{
    const char* name;
    Pointer pointer;
    juce::Colour fill;
    bool outlined;
};

class MixerReadoutLook : public ::testing::TestWithParam<PaintCase>
{
};

TEST_P (MixerReadoutLook, FillPerStateOutlineWhileLitSquareTopRoundedBottom)
{
    const auto& c = GetParam();
    ParameterHost host;
    MixerDisplay display (host.parameters);
    display.setStyle (distinctStyle());
    // The display reads the pointer position from this optional, so an unset value means no
    // pointer at all.
    std::optional<juce::Point<float>> pointer;
    display.setPointerSource ([&]
                              { return pointer; });

    switch (c.pointer)
    {
        case Pointer::away:
            break;
        case Pointer::over:
            pointer = juce::Point<float> (100.0f, 20.0f);
            mouse::enter (display, *pointer);
            break;
        case Pointer::pressed:
            // A press with no enter and no pointer position, which should give the pressed fill
            // without an outline.
            mouse::press (display, { 100.0f, 20.0f });
            break;
        case Pointer::onOpenPanel:
            pointer = juce::Point<float> (100.0f, 20.0f);
            mouse::enter (display, *pointer);
            // The panel claims the pointer, so after the pointer moves above the read-out,
            // checkHover keeps the panel open and the read-out lit.
            display.isMouseOverPopup = []
            { return true; };
            pointer = juce::Point<float> (100.0f, -30.0f);
            mouse::exit (display, *pointer);
            display.checkHover();
            ASSERT_TRUE (display.isKnobPanelOpen());
            break;
    }

    const auto image = snapshotOver (display, backdrop);
    const auto fill = composite (backdrop, c.fill);
    // (3, 20) lies in the 6-pixel padding, clear of text, so it shows the state's fill.
    EXPECT_TRUE (isNear (image.getPixelAt (3, 20), fill)) << describe (image.getPixelAt (3, 20));
    // The top-left pixel is inside a square corner: the white border when outlined, otherwise the
    // fill.
    EXPECT_TRUE (isNear (image.getPixelAt (0, 0), c.outlined ? juce::Colours::white : fill)) << "top corners are square";
    // With a corner radius of 6, the bottom-left pixel falls outside the rounded shape.
    EXPECT_TRUE (isNear (image.getPixelAt (0, 39), backdrop)) << "bottom corners are rounded";
    // The left edge shows the border only in the lit states, over and panel open.
    EXPECT_EQ (isNear (image.getPixelAt (0, 20), fill), ! c.outlined) << describe (image.getPixelAt (0, 20));
}

INSTANTIATE_TEST_SUITE_P (
    Widgets,
    MixerReadoutLook,
    ::testing::Values (PaintCase { "normal", Pointer::away, juce::Colour (0xff0000ff), false },
                       PaintCase { "mouseOver", Pointer::over, juce::Colour (0x9900ff00), true },
                       PaintCase { "pressed", Pointer::pressed, juce::Colour (0x99ff0000), false },
                       PaintCase { "panelOpenWithTheMouseOnIt", Pointer::onOpenPanel, juce::Colour (0x9900ff00), true }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST (MixerDisplay, DrawsLabelsAndValuesInTheirColoursInsideTheirCells)
{
    ParameterHost host;
    host.set ("inputGain", -12.5f);
    MixerDisplay display (host.parameters);
    auto style = distinctStyle();
    style.labelColour = juce::Colour (0xffffff00);
    style.valueColour = juce::Colour (0xff00ffff);
    display.setStyle (style);

    const auto image = snapshotOver (display, backdrop);
    const auto layout = display.getTextLayout();
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (i);
        // Each colour must appear in its own cells and never in the other row's cells, so labels
        // and values cannot swap colours or rows.
        EXPECT_GT (countPixels (image, style.labelColour, 60, layout.labels[i]), 5);
        EXPECT_EQ (countPixels (image, style.labelColour, 60, layout.values[i]), 0);
        EXPECT_GT (countPixels (image, style.valueColour, 60, layout.values[i]), 5);
        EXPECT_EQ (countPixels (image, style.valueColour, 60, layout.labels[i]), 0);
    }
}

TEST (MixerDisplay, StyleSetterRepaintsOnlyOnChange)
{
    ParameterHost host;
    MixerDisplay display (host.parameters);
    display.setVisible (true);
    RepaintCounter repaints (display);

    auto style = display.getStyle();
    display.setStyle (style);
    EXPECT_EQ (repaints.count(), 0);
    style.valueFont = style.valueFont.withHeight (15.0f);
    display.setStyle (style);
    // An equal style gives no repaint, and a changed font height gives exactly one, so setStyle's
    // comparison covers the fonts.
    EXPECT_EQ (repaints.count(), 1) << "fonts are compared by value";
}

// ---- Hover -------------------------------------------------------------------------------------

/** A read-out with a pointer the test places and a knob panel it answers for. */
struct HoverRig
{
    // Each callback reads the rig's fields, so a test changes what the display sees by assigning
    // pointer, overPopup or popupInUse.
    HoverRig()
    {
        display.setPointerSource ([this]
                                  { return pointer; });
        display.onHoverStart = [this]
        { ++starts; };
        display.onHoverEnd = [this]
        { ++ends; };
        display.isMouseOverPopup = [this]
        { return overPopup; };
        display.isPopupInUse = [this]
        { return popupInUse; };
    }

    void enter()
    {
        // (50, 20) lies inside the default 200 × 40 read-out.
        pointer = juce::Point<float> (50.0f, 20.0f);
        mouse::enter (display, *pointer);
    }

    void leaveTo (juce::Point<float> where)
    {
        pointer = where;
        mouse::exit (display, where);
    }

    ParameterHost host;
    // Declared after host, so host.parameters exists when the display is built, and the display is
    // destroyed first.
    MixerDisplay display { host.parameters };
    std::optional<juce::Point<float>> pointer;
    bool overPopup = false, popupInUse = false;
    int starts = 0, ends = 0;
};

TEST (MixerDisplay, EnteringOpensThePanelAtOnceAndStartsTheHoverChecks)
{
    HoverRig rig;
    rig.enter();
    EXPECT_EQ (rig.starts, 1);
    EXPECT_TRUE (rig.display.isKnobPanelOpen());
    EXPECT_TRUE (rig.display.isTimerRunning());
    EXPECT_EQ (rig.display.getTimerInterval(), MixerDisplay::hoverCheckIntervalMs);

    // Checks while the pointer is still over the read-out must not call onHoverStart again.
    rig.display.checkHover();
    rig.display.checkHover();
    EXPECT_EQ (rig.starts, 1) << "an open panel is not opened again";
}

TEST (MixerDisplay, ThePanelStaysOpenWhileThePointerIsOnItOrAKnobIsHeld)
{
    HoverRig rig;
    rig.enter();

    rig.overPopup = true;
    // A point above the read-out stands for the pointer resting on the knob panel.
    rig.leaveTo ({ 50.0f, -40.0f });
    rig.display.checkHover();
    EXPECT_TRUE (rig.display.isKnobPanelOpen());

    rig.overPopup = false;
    rig.popupInUse = true;
    // Far outside both: popupInUse alone, a knob being held, keeps the panel open.
    rig.leaveTo ({ 300.0f, -200.0f });
    rig.display.checkHover();
    EXPECT_TRUE (rig.display.isKnobPanelOpen());
    EXPECT_EQ (rig.ends, 0);

    rig.popupInUse = false;
    rig.display.checkHover();
    EXPECT_FALSE (rig.display.isKnobPanelOpen());
    EXPECT_EQ (rig.ends, 1);
    rig.display.checkHover();
    EXPECT_EQ (rig.ends, 1) << "a closed panel is not closed again";
    EXPECT_EQ (rig.starts, 1);
}

TEST (MixerDisplay, TheTimerClosesThePanelAfterThePointerLeavesBoth)
{
    HoverRig rig;
    rig.enter();
    rig.leaveTo ({ 250.0f, 20.0f });
    EXPECT_TRUE (rig.display.isKnobPanelOpen()) << "leaving alone closes nothing; the next tick does";

    // The timer, not the exit event, closes the panel, so the test spins the message loop until a
    // tick has done it.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&]
                                                    { return ! rig.display.isKnobPanelOpen(); }));
    EXPECT_EQ (rig.ends, 1);
    EXPECT_TRUE (rig.display.isTimerRunning()) << "the timer runs until the read-out goes";
}

TEST (MixerDisplay, ThePointerOnTheEdgesCountsAsInsideOnlyBelowTheFarEdges)
{
    HoverRig rig;
    // Inside means 0 <= x < 200 and 0 <= y < 40, so 199.5 and 39.5 count, while 200, 40 and -0.5
    // do not. The rig is never entered, so each check opens or closes from the point alone.
    for (const auto& [where, inside] : { std::pair { juce::Point<float> (0.0f, 0.0f), true },
                                         std::pair { juce::Point<float> (199.5f, 39.5f), true },
                                         std::pair { juce::Point<float> (200.0f, 20.0f), false },
                                         std::pair { juce::Point<float> (100.0f, 40.0f), false },
                                         std::pair { juce::Point<float> (-0.5f, 20.0f), false } })
    {
        rig.pointer = where;
        rig.display.checkHover();
        EXPECT_EQ (rig.display.isKnobPanelOpen(), inside) << where.toString();
    }
}

TEST (MixerDisplay, WithoutCallbacksOrAPointerTheEnterAndExitEventsDecide)
{
    ParameterHost host;
    MixerDisplay display (host.parameters);
    // With no pointer position and no popup callbacks, entering opens the panel, and an exit
    // followed by one check closes it.
    display.setPointerSource ([]
                              { return std::optional<juce::Point<float>>(); });

    mouse::enter (display, { 10.0f, 10.0f });
    EXPECT_TRUE (display.isKnobPanelOpen());
    mouse::exit (display);
    display.checkHover();
    EXPECT_FALSE (display.isKnobPanelOpen());
}

TEST (MixerDisplay, MarkingThePanelClosedCallsNothing)
{
    HoverRig rig;
    rig.enter();
    rig.display.markKnobPanelClosed();
    EXPECT_FALSE (rig.display.isKnobPanelOpen());
    EXPECT_EQ (rig.ends, 0);
    rig.display.checkHover();
    // markKnobPanelClosed only resets the open flag, so the pointer still at (50, 20) makes the
    // next check open the panel again.
    EXPECT_EQ (rig.starts, 2) << "the pointer is still over it, so the next check opens it again";
}

// ---- Threads -----------------------------------------------------------------------------------

/** Sets the three parameters over and over from a thread of its own, as host automation does. */
class Automation
{
public:
    // h is captured by reference, so the host must outlive the Automation; the destructor stops
    // and joins the thread first.
    Automation (ParameterHost& h, int rounds)
        : thread ([&h, rounds, this]
                  {
                      // The stop flag is read each round, so stop() ends a long run early. The
                      // final sets below happen either way.
                      for (int i = 0; i < rounds && ! stopRequested; ++i)
                      {
                          // step runs 0..99 and repeats, keeping the values within -12..-2.1 dB,
                          // 6..-3.9 dB and 0..99%.
                          const auto step = static_cast<float> (i % 100);
                          h.set ("inputGain", -12.0f + step * 0.1f);
                          h.set ("outputGain", 6.0f - step * 0.1f);
                          h.set ("dry_wet_mix", step);
                      }
                      // Fixed final values, which afterAutomation expects once the thread has
                      // joined.
                      h.set ("inputGain", -12.5f);
                      h.set ("outputGain", 3.0f);
                      h.set ("dry_wet_mix", 42.0f); })
    {
    }

    // The thread is joined here because a std::thread destroyed while joinable calls
    // std::terminate.
    ~Automation() { stop(); }

    void stop()
    {
        stopRequested = true;
        if (thread.joinable())
            thread.join();
    }

    // Waits for all rounds, unlike stop(), which asks the thread to quit early.
    void join()
    {
        if (thread.joinable())
            thread.join();
    }

private:
    // Declared before thread, so the flag is constructed before the thread starts reading it.
    std::atomic<bool> stopRequested { false };
    std::thread thread;
};

const Texts afterAutomation { "-12.5 dB", "3.0 dB", "42.0%" };

TEST (MixerDisplay, ChangesFromAnotherThreadRepaintOnceOnTheMessageThread)
{
    ParameterHost host;
    MixerDisplay display (host.parameters);
    display.setVisible (true);
    RepaintCounter repaints (display);

    Automation automation (host, 500);
    automation.join();

    // After the join, the texts already show the last values, although nothing has been repainted
    // yet.
    EXPECT_EQ (display.getValueTexts(), afterAutomation);
    EXPECT_EQ (repaints.count(), 0) << "nothing is repainted off the message thread";

    test_support::runMessageLoop (50);
    EXPECT_EQ (repaints.offMessageThreadCount(), 0);
    // 500 rounds of three sets each, 1500 changes in all, end in a single repaint.
    EXPECT_EQ (repaints.count(), 1) << "a burst of changes is one repaint";
}

TEST (MixerDisplay, PaintsWhileAnotherThreadChangesTheValues)
{
    ParameterHost host;
    MixerDisplay display (host.parameters);
    display.setVisible (true);
    RepaintCounter repaints (display);

    Automation automation (host, 3000);
    // Each round paints the display on this thread while the worker writes, then lets one posted
    // message run.
    for (int i = 0; i < 20; ++i)
    {
        snapshot (display);
        test_support::dispatchOneMessage();
    }
    automation.join();

    // ASSERT stops the test here if no repaint ever arrives.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&]
                                                    { return repaints.count() > 0; }));
    EXPECT_EQ (display.getValueTexts(), afterAutomation);
    EXPECT_EQ (repaints.offMessageThreadCount(), 0);
}

TEST (MixerDisplay, ChangesRacingTheReadoutsDestructionAreSafe)
{
    ParameterHost host;
    // A million rounds keep the writes going for the whole loop below; stop() ends them
    // afterwards.
    Automation automation (host, 1000000);

    for (int i = 0; i < 200; ++i)
    {
        // Each display lives through a single message dispatch, so repaints it posted may still be
        // queued when it is destroyed.
        auto display = std::make_unique<MixerDisplay> (host.parameters);
        display->setVisible (true);
        test_support::dispatchOneMessage();
        display.reset();
    }

    automation.stop();
    test_support::runMessageLoop (20); // any repaint still posted would now reach a dead read-out
    // There is nothing to compare; reaching this line without a crash is the result.
    SUCCEED();
}

} // namespace
