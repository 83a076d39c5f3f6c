/*
 * Tests the editor's settings strip without a real window: the oversampling combo, the DC Block
 * and Soft Clip switches, and the mixer read-out with its knob panel. The fixture builds a
 * processor over temporary preset folders. open() then builds the editor, finds the controls by
 * type and feeds the editor a pointer position that the test places instead of the real mouse.
 * Tests drive the controls directly or with synthetic mouse events, then check the processor
 * settings, the undo descriptions and that changes mirrored back into the controls through the
 * message loop record nothing. Other tests cover layout, styles, the hover-driven knob panel and a
 * reopened editor.
 */
#include "ui/editor/PluginProcessorEditor.h"

#include "harness/ComponentSearch.h"
#include "harness/MouseEvents.h"
#include "harness/Snapshot.h"
#include "support/MessageLoop.h"
#include "support/TemporaryPresetFolders.h"
#include "ui/theme/ThemeTokens.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
using namespace ui_test;

/** Runs the action of the popup item with this id, as choosing it in the open menu does. */
void choose (ui_core::InlineComboBox& combo, int id)
{
    // Builds the menu the combo would show and runs the action of each item with a matching id, so
    // no popup window is needed; an id with no item does nothing.
    const auto menu = combo.createPopupMenu();
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().itemID == id)
            it.getItem().action();
}

/** An editor over a fresh processor, with a pointer the test places (in editor coordinates). */
class SettingsStrip : public ::testing::Test
{
protected:
    // Every test must call this before touching the control pointers, which stay null until then;
    // processor state set beforehand is what the new editor starts from.
    void open()
    {
        editor = std::make_unique<PluginProcessorEditor> (processor);
        // With no pointer placed the source reports none; otherwise the stored editor-local point
        // is returned in global coordinates.
        editor->setPointerSource ([this]() -> std::optional<juce::Point<float>>
                                  {
                                      if (! pointer.has_value())
                                          return std::nullopt;
                                      return editor->localPointToGlobal (*pointer); });
        // at (0) throws when nothing is found, which fails the test instead of leaving a null
        // pointer.
        combo = findAll<ui_core::InlineComboBox> (*editor).at (0);
        for (auto* toggle : findAll<ui_core::InlineToggleButton> (*editor))
            (toggle->getButtonText() == "DC Block" ? dcBlock : softClip) = toggle;
        readout = findAll<ui_core::MixerDisplay> (*editor).at (0);
        panel = findAll<ui_panels::MixerControlsPanel> (*editor).at (0);
    }

    // Destroys the editor, and with it the pointer source that captures this fixture, while the
    // processor still exists.
    void TearDown() override { editor.reset(); }

    juce::StringArray transactions() { return processor.undoManager.getUndoDescriptions(); }

    // Bounds of a component in editor coordinates, so the positions of the panel and the read-out
    // can be compared.
    juce::Rectangle<int> inEditor (juce::Component& c) { return editor->getLocalArea (&c, c.getLocalBounds()); }

    /** Puts the pointer on a point of the component, given in its own coordinates. */
    void pointAt (juce::Component& c, juce::Point<float> local) { pointer = editor->getLocalPoint (&c, local); }

    test_support::TemporaryPresetFolders presetFolders;
    // Members initialise in declaration order, so presetFolders exists before the processor asks
    // for its locations.
    PluginAudioProcessor processor { presetFolders.locations() };
    std::unique_ptr<PluginProcessorEditor> editor;
    // Left empty, the pointer source reports no pointer.
    std::optional<juce::Point<float>> pointer;
    ui_core::InlineComboBox* combo = nullptr;
    ui_core::InlineToggleButton *dcBlock = nullptr, *softClip = nullptr;
    ui_core::MixerDisplay* readout = nullptr;
    ui_panels::MixerControlsPanel* panel = nullptr;
};

TEST_F (SettingsStrip, OpensAtTheWindowsFootWithTheDefaultSettings)
{
    open();
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 518, 647));
    EXPECT_EQ (combo->getSelectedId(), 1) << "1x";
    EXPECT_TRUE (dcBlock->getToggleState());
    EXPECT_TRUE (softClip->getToggleState());
    EXPECT_FALSE (panel->isVisible());
    EXPECT_FALSE (readout->isKnobPanelOpen());

    auto* strip = readout->getParentComponent();
    ASSERT_NE (strip, nullptr);
    // A 40-pixel strip at the window's foot: 647 - 40 = 607.
    EXPECT_EQ (strip->getBounds(), juce::Rectangle<int> (0, 607, 518, 40));

    // Combo, switches and read-out in a centred row, 4 pixels apart.
    const std::vector<juce::Component*> row { combo, dcBlock, softClip, readout };
    int total = 0;
    for (auto* item : row)
    {
        EXPECT_EQ (item->getParentComponent(), strip);
        EXPECT_EQ (item->getHeight(), 40);
        total += item->getWidth();
    }
    EXPECT_EQ (readout->getWidth(), 200);
    // The strip's 518 pixels less 6 of padding on each side leave 506; three gaps of 4 take 12;
    // the row is centred in what remains. For example, a total of 480 gives x = 6 + (506 - 480 -
    // 12) / 2 = 13.
    int x = 6 + (506 - total - 3 * 4) / 2;
    for (auto* item : row)
    {
        EXPECT_EQ (item->getX(), x);
        x += item->getWidth() + 4;
    }
    EXPECT_EQ (readout->getTooltip(), "Mixer controls.");
}

TEST_F (SettingsStrip, StripAndKnobPanelWearTheEditorsLook)
{
    open();
    // The cast fails to null unless the read-out's parent is a HorizontalStrip.
    auto* strip = dynamic_cast<ui_panels::HorizontalStrip*> (readout->getParentComponent());
    ASSERT_NE (strip, nullptr);
    ui_panels::HorizontalStrip::Style stripLook;
    stripLook.backgroundColour = juce::Colour (0xff333231);
    stripLook.backgroundOpacity = 1.0f;
    stripLook.borderColour = juce::Colour (0xff524f4e);
    stripLook.borderOpacity = 0.3f;
    stripLook.borderThickness = 1.0f;
    stripLook.cornerRadius = 6.0f;
    stripLook.shadowOpacity = 0.06f;
    stripLook.shadowOffsetY = 1;
    stripLook.shadowRadius = 3;
    stripLook.spacing = 4;
    stripLook.paddingX = 6;
    stripLook.paddingY = 0;
    // Compares whole Style values, so every field listed must match.
    EXPECT_EQ (strip->getStyle(), stripLook);

    ui_panels::MixerControlsPanel::Style panelLook;
    panelLook.backgroundColour = juce::Colour (0xff424140);
    panelLook.backgroundOpacity = 0.3f;
    panelLook.borderColour = juce::Colour (0xff424140);
    panelLook.borderOpacity = 0.8f;
    panelLook.borderThickness = 1.0f;
    panelLook.cornerRadius = 6.0f;
    panelLook.shadowOpacity = 0.14f;
    panelLook.shadowOffsetY = 4;
    panelLook.shadowRadius = 9;
    panelLook.knobSpacing = 8;
    panelLook.labelGap = 4;
    panelLook.margin = 16;
    EXPECT_EQ (panel->getStyle(), panelLook);
    // The read-out and the combo are checked against the editor's own style factories rather than
    // literal values.
    EXPECT_EQ (readout->getStyle(), PluginProcessorEditor::makeMixerDisplayStyle());
    EXPECT_EQ (combo->getStyle(), PluginProcessorEditor::makeComboBoxStyle());
}

TEST_F (SettingsStrip, OpensWithTheSettingsTheProcessorHas)
{
    // Set before open(), so the editor must read these from the processor when it is built; index
    // 2 shows as id 3.
    processor.setOversamplingIndex (2);
    processor.setSoftClippingEnabledWithUndo (false);
    open();
    EXPECT_EQ (combo->getSelectedId(), 3) << "4x";
    // DC Block keeps its default, which is on.
    EXPECT_TRUE (dcBlock->getToggleState());
    EXPECT_FALSE (softClip->getToggleState());
}

TEST_F (SettingsStrip, ChoosingAFactorRecordsOneChangeAndItsUndoSetsTheComboBack)
{
    open();
    choose (*combo, 4);
    EXPECT_EQ (processor.settings.oversamplingIndex.load(), 3) << "8x";
    EXPECT_EQ (transactions(), juce::StringArray { "Change Oversampling" });

    // Choosing the factor already in place must add no transaction.
    choose (*combo, 4);
    EXPECT_EQ (transactions().size(), 1) << "the factor already chosen records nothing";

    ASSERT_TRUE (processor.undoManager.undo());
    EXPECT_EQ (processor.settings.oversamplingIndex.load(), 0);
    // The combo follows the undo only once the message loop runs; the extra run afterwards lets
    // any late reaction record before the check.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&]
                                                    { return combo->getSelectedId() == 1; }));
    test_support::runMessageLoop (20);
    EXPECT_TRUE (transactions().isEmpty()) << "mirroring the undo records nothing";
    // The undone change moved to the redo list instead of being lost.
    EXPECT_EQ (processor.undoManager.getRedoDescription(), "Change Oversampling");
}

struct SwitchCase
{
    const char* name;
    const char* text;
    // Pointer to member that selects which atomic flag of PluginSettings this case checks.
    std::atomic<bool> PluginSettings::*flag;
    const char* offName;
    const char* onName;
};

class SettingsSwitch : public SettingsStrip, public ::testing::WithParamInterface<SwitchCase>
{
};

TEST_P (SettingsSwitch, EachClickRecordsItsNamedChange)
{
    const auto& c = GetParam();
    open();
    // Chooses the toggle by the same text rule that open() uses.
    auto* toggle = juce::String (c.text) == "DC Block" ? dcBlock : softClip;
    const auto centre = toggle->getLocalBounds().getCentre().toFloat();

    mouse::click (*toggle, centre);
    // Both switches start on, so the first click turns this one off.
    EXPECT_FALSE ((processor.settings.*c.flag).load());
    EXPECT_EQ (processor.undoManager.getUndoDescription(), c.offName);

    mouse::click (*toggle, centre);
    EXPECT_TRUE ((processor.settings.*c.flag).load());
    // getUndoDescriptions lists the newest transaction first.
    EXPECT_EQ (transactions(), (juce::StringArray { c.onName, c.offName })) << "newest first";

    // The switch receives the processor's change notification only once the loop runs; applying it
    // must not add a transaction.
    test_support::runMessageLoop (20);
    EXPECT_TRUE (toggle->getToggleState());
    EXPECT_EQ (transactions().size(), 2) << "the change message records nothing";

    ASSERT_TRUE (processor.undoManager.undo());
    EXPECT_FALSE ((processor.settings.*c.flag).load());
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&]
                                                    { return ! toggle->getToggleState(); }))
        << "the undo sets the switch back";
    test_support::runMessageLoop (20);
    EXPECT_EQ (transactions(), juce::StringArray { c.offName }) << "mirroring the undo records nothing";
    EXPECT_EQ (processor.undoManager.getRedoDescription(), c.onName);
}

// The name lambda turns each case's name into the test's suffix, as in
// SettingsSwitch.EachClickRecordsItsNamedChange/dcBlock.
INSTANTIATE_TEST_SUITE_P (
    Editor,
    SettingsSwitch,
    ::testing::Values (SwitchCase { "dcBlock", "DC Block", &PluginSettings::dcBlockingEnabled, "Disable DC Block", "Enable DC Block" },
                       SwitchCase { "softClip", "Soft Clip", &PluginSettings::softClippingEnabled, "Disable Soft Clip", "Enable Soft Clip" }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST_F (SettingsStrip, ChangesMadeElsewhereAreMirroredWithoutRecording)
{
    open();
    // Index 4 shows as id 5; the three calls record three transactions, and mirroring them must
    // add none.
    processor.setOversamplingIndexWithUndo (4);
    processor.setDCBlockingEnabledWithUndo (false);
    processor.setSoftClippingEnabledWithUndo (false);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&]
                                                    { return combo->getSelectedId() == 5 && ! dcBlock->getToggleState() && ! softClip->getToggleState(); }));
    EXPECT_EQ (transactions().size(), 3);

    // Undoes all three; oversampling was recorded first, so it is undone last and tops the redo
    // list.
    while (processor.undoManager.canUndo())
        processor.undoManager.undo();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&]
                                                    { return combo->getSelectedId() == 1 && dcBlock->getToggleState() && softClip->getToggleState(); }));
    EXPECT_EQ (processor.undoManager.getRedoDescription(), "Change Oversampling");
}

TEST_F (SettingsStrip, TheKnobsDriveTheHostParametersAndFollowThem)
{
    open();
    const auto knobs = panel->getKnobs();
    // The knob's minimum comes from the inputGain parameter's range, not the knob's own.
    EXPECT_EQ (knobs[0]->getMinimum(), -36.0) << "the parameter's range replaces the knob's";
    EXPECT_EQ (knobs[2]->getMaximum(), 100.0);
    EXPECT_EQ (knobs[2]->getValue(), 100.0);

    // With sendNotificationSync the parameter is updated before the next line, with no message
    // loop run.
    knobs[0]->setValue (-6.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue ("inputGain")->load(), -6.0f);
    EXPECT_EQ (readout->getValueTexts()[0], "-6.0 dB");

    auto* mix = processor.parameters.getParameter ("dry_wet_mix");
    // setValueNotifyingHost takes a 0-to-1 value, so 25 percent goes through convertTo0to1; the
    // knob and the read-out follow without a loop run.
    mix->setValueNotifyingHost (mix->convertTo0to1 (25.0f));
    EXPECT_EQ (knobs[2]->getValue(), 25.0);
    EXPECT_EQ (readout->getValueTexts()[2], "25.0%");

    // The knob was moved to 25, so ending at 100 shows the reset went to the parameter's default.
    mouse::doubleClick (*knobs[2], knobs[2]->getLocalBounds().getCentre().toFloat());
    EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue ("dry_wet_mix")->load(), 100.0f) << "a double-click returns to the parameter's default";
}

TEST_F (SettingsStrip, TheKnobPanelOpensAboveTheReadoutAndStaysWhileInUse)
{
    open();
    const auto readoutArea = inEditor (*readout);

    // Both are needed: the hover check polls the placed pointer, while the enter event opens the
    // panel.
    pointAt (*readout, { 100.0f, 20.0f });
    mouse::enter (*readout, { 100.0f, 20.0f });
    ASSERT_TRUE (panel->isVisible()) << "the panel opens at once";
    // A 100-pixel panel sitting directly on the read-out's top edge, with its x and width.
    EXPECT_EQ (panel->getBounds(), readoutArea.withY (readoutArea.getY() - 100).withHeight (100));
    EXPECT_TRUE (panel->isAlwaysOnTop());

    // Onto the panel.
    pointAt (*panel, { 100.0f, 50.0f });
    // The exit is delivered while the polled pointer is on the panel, so the hover check keeps the
    // panel open.
    mouse::exit (*readout, { 100.0f, -50.0f });
    readout->checkHover();
    EXPECT_TRUE (panel->isVisible());

    // A knob held while the pointer wanders off.
    auto& knob = *panel->getKnobs()[1];
    mouse::press (knob, knob.getLocalBounds().getCentre().toFloat());
    // Editor coordinates, over neither the read-out nor the panel.
    pointer = juce::Point<float> (5.0f, 5.0f);
    readout->checkHover();
    EXPECT_TRUE (panel->isVisible());

    mouse::release (knob, knob.getLocalBounds().getCentre().toFloat());
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&]
                                                    { return ! panel->isVisible(); }))
        << "the hover checks close it once the pointer is over neither and no knob is held";
    EXPECT_FALSE (readout->isKnobPanelOpen());
}

// The panel opens over the bottom of the curve; seen through it, the plot's border ran along the
// foot of the knobs and cut them off to the eye.
TEST_F (SettingsStrip, TheOpenPanelShowsNothingOfTheCurveBehindIt)
{
    open();
    // Checked at both the default size and the narrowest one.
    for (const auto size : { juce::Point<int> (518, 647), juce::Point<int> (400, 500) })
    {
        editor->setSize (size.x, size.y);
        pointAt (*readout, { 10.0f, 10.0f });
        mouse::enter (*readout, { 10.0f, 10.0f });
        ASSERT_TRUE (panel->isVisible());
        const auto area = inEditor (*panel);
        // What the panel actually shows in the editor, clipped to its area.
        const auto inWindow = snapshot (*editor).getClippedImage (area);

        // The same panel on nothing but the window's background, at the same place.
        struct Background : juce::Component
        {
            void paint (juce::Graphics& g) override { g.fillAll (ui_core::themeColours().background); }
        } window;
        window.setSize (size.x, size.y);
        ui_panels::MixerControlsPanel alone;
        alone.setStyle (PluginProcessorEditor::makeMixerPanelStyle());
        const auto knobs = panel->getKnobs();
        for (size_t i = 0; i < knobs.size(); ++i)
        {
            // Copies the ranges and values so the knobs of both panels draw alike.
            alone.getKnobs()[i]->setRange (knobs[i]->getRange(), knobs[i]->getInterval());
            alone.getKnobs()[i]->setValue (knobs[i]->getValue(), juce::dontSendNotification);
        }
        window.addAndMakeVisible (alone);
        alone.setBounds (area);
        const auto onBackground = snapshot (window).getClippedImage (area);

        // Beyond the rounded top corners the curve may show.
        const auto r = static_cast<int> (std::ceil (panel->getStyle().cornerRadius));
        juce::RectangleList<int> corners (juce::Rectangle<int> (0, 0, r, r));
        corners.add (juce::Rectangle<int> (area.getWidth() - r, 0, r, r));
        EXPECT_EQ (countChangedPixels (inWindow, onBackground, corners, 2), 0) << size.toString();
        // Delivers the exit before the next size's enter.
        mouse::exit (*readout, { 10.0f, -200.0f });
    }
}

TEST_F (SettingsStrip, ThePanelClosesAfterAnExitThatComesLate)
{
    open();
    pointAt (*readout, { 100.0f, 20.0f });
    mouse::enter (*readout, { 100.0f, 20.0f });
    ASSERT_TRUE (panel->isVisible());

    // The polled pointer has left for the curve before the exit event is delivered.
    pointer = juce::Point<float> (200.0f, 300.0f);
    readout->checkHover();
    EXPECT_TRUE (panel->isVisible());

    mouse::exit (*readout, { 100.0f, -250.0f });
    // With the exit delivered and the pointer elsewhere, a single check closes it.
    readout->checkHover();
    EXPECT_FALSE (panel->isVisible());
}

TEST_F (SettingsStrip, TheReadoutsHoverFollowsTheEditorsLayout)
{
    open();
    pointAt (*readout, { 10.0f, 10.0f });
    mouse::enter (*readout, { 10.0f, 10.0f });
    // Resized while the panel is open.
    editor->setSize (800, 600);
    EXPECT_EQ (panel->getBounds().getBottom(), inEditor (*readout).getY()) << "a resize keeps the open panel on the read-out";
    EXPECT_EQ (inEditor (*readout).getBottom(), 600);
}

TEST_F (SettingsStrip, InTheNarrowestWindowEveryControlStaysInside)
{
    open();
    pointAt (*readout, { 10.0f, 10.0f });
    mouse::enter (*readout, { 10.0f, 10.0f });
    editor->setSize (400, 500);

    const auto window = editor->getLocalBounds();
    for (juce::Component* c : std::initializer_list<juce::Component*> { combo, dcBlock, softClip, readout, panel })
        EXPECT_TRUE (window.contains (inEditor (*c))) << inEditor (*c).toString();
    EXPECT_LT (readout->getWidth(), 200) << "the read-out gives up the width the row lacks";
    EXPECT_EQ (panel->getWidth(), readout->getWidth());

    // Back at the default size, the read-out regains its full width.
    editor->setSize (518, 647);
    EXPECT_EQ (readout->getWidth(), 200);
}

TEST_F (SettingsStrip, ClosingTheEditorLeavesNothingBehindInTheProcessor)
{
    open();
    pointAt (*readout, { 100.0f, 20.0f });
    mouse::enter (*readout, { 100.0f, 20.0f });
    // Destroyed with the panel open and the pointer placed; the reopened editor gets a new pointer
    // source.
    editor.reset();

    processor.setDCBlockingEnabledWithUndo (false);
    auto* gain = processor.parameters.getParameter ("outputGain");
    // A 0-to-1 value; the reopened read-out must show it at index 1.
    gain->setValueNotifyingHost (0.25f);
    // Lets any pending notifications run while no editor exists.
    test_support::runMessageLoop (150);

    // The new editor must pick up both changes made while it was closed.
    open();
    EXPECT_FALSE (dcBlock->getToggleState());
    EXPECT_EQ (readout->getValueTexts()[1], "-18.0 dB");
}

} // namespace
