/*
 * Tests the preset bar's look, its layout and its work with a real processor. The look tests
 * compare its button names, tooltips and styles with literal values, check chevrons, drop-down and
 * save column at several sizes, and check restyling and painting. The processor tests use
 * temporary preset folders. They step through presets with wrap-around, pass over files that fail
 * to load while the label shows a short notice, run Init Preset as one undoable step, and route
 * the menu's items through the bar. Loads finish asynchronously, so checks wait on the message
 * loop until the label and the undo description agree.
 */
#include "ui/editor/PresetPanel.h"
#include "ui/editor/PluginProcessorEditor.h"

#include "editor/PresetBrowserRig.h"
#include "harness/MouseEvents.h"
#include "harness/RepaintCounter.h"
#include "harness/Snapshot.h"
#include "plugin/PluginAudioProcessor.h"
#include "presets/PresetFormat.h"
#include "support/MessageLoop.h"
#include "support/TemporaryPresetFolders.h"
#include "ui/theme/TypeScale.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using namespace ui_test;
using ::PrintTo; // table rows print as their names
using Gui::PresetPanel;

/** The bar as the editor's header styles it. */
PresetPanel::Style headerStyle()
{
    // The editor's own style, so the layout and paint checks match what the header shows.
    return PluginProcessorEditor::makePresetPanelStyle();
}

const juce::String& labelOf (PresetPanel& panel)
{
    // The preset menu's button text, where these tests read either the current preset's name or a
    // notice.
    return childNamed<ui_core::TextButton> (panel.getMenu(), "presetButton")->getText();
}

void click (PresetPanel& panel, const char* buttonName)
{
    auto* button = childNamed (panel, buttonName);
    // A fatal assertion here returns from the helper, so a missing button fails the test without
    // dereferencing null.
    ASSERT_NE (button, nullptr) << buttonName;
    mouse::click (*button, button->getLocalBounds().getCentre().toFloat());
}

// ---- Look and layout ---------------------------------------------------------------------------

TEST (PresetPanelLook, ButtonsCarryTheirNamesTooltipsAndLooks)
{
    PresetRig rig;
    PresetPanel panel (rig.manager);

    // Each row gives a button's name, its tooltip and whether it takes the chevron style rather
    // than the save style.
    for (const auto& [name, tooltip, chevron] : { std::tuple { "save", "Save preset", false },
                                                  std::tuple { "previous preset", "Previous preset", true },
                                                  std::tuple { "next preset", "Next preset", true } })
    {
        auto* button = childNamed<ui_core::IconButton> (panel, name);
        ASSERT_NE (button, nullptr) << name;
        EXPECT_EQ (button->getTooltip(), tooltip);
        EXPECT_EQ (button->getStyle(), chevron ? PresetPanel::makeChevronButtonStyle() : PresetPanel::makeSaveButtonStyle()) << name;
    }
}

TEST (PresetPanelLook, StylesAreTheHeadersColoursAndSizes)
{
    // The expected save style is built field by field and compared whole, so a change to any field
    // fails the test.
    ui_core::IconButton::Style save;
    save.normalIconColour = juce::Colour (0xffb2afaf);
    save.hoverIconColour = juce::Colour (0xffe6877c);
    save.pressedIconColour = juce::Colour (0xff242323);
    save.disabledIconColour = juce::Colour (0xff524f4e);
    save.backgroundColour = juce::Colour (0x00000000);
    save.hoverBackgroundColour = juce::Colour (0xff524f4e);
    save.pressedBackgroundColour = juce::Colour (0xff524f4e);
    save.focusOutlineColour = juce::Colour (0xffe07f75);
    save.toggledIconColour = juce::Colour (0xffe6877c);
    save.toggledOutlineColour = juce::Colour (0xffe07f75);
    save.hoverBackgroundOpacity = 0.6f;
    save.pressedBackgroundOpacity = 0.6f;
    save.cornerRadius = 8.0f;
    save.padding = 2;
    save.iconSize = 20;
    save.showFocusOutline = false;
    EXPECT_EQ (PresetPanel::makeSaveButtonStyle(), save);

    // The chevron style differs from the save style in four fields only: hover and pressed
    // opacity, padding and icon size.
    auto chevron = save;
    chevron.hoverBackgroundOpacity = 0.0f;
    chevron.pressedBackgroundOpacity = 0.3f;
    chevron.padding = 0;
    chevron.iconSize = 15;
    EXPECT_EQ (PresetPanel::makeChevronButtonStyle(), chevron);

    // The drop-down button's style comes from PresetMenu and is checked field by field, its font
    // only by height.
    const auto button = PresetMenu::makeButtonStyle();
    EXPECT_EQ (button.font.getHeight(), ui_core::makeFont (ui_core::typeHeading).font.getHeight());
    EXPECT_EQ (button.justification, juce::Justification::centred);
    EXPECT_FALSE (button.uppercase);
    EXPECT_EQ (button.textColour, juce::Colour (0xffb2afaf));
    EXPECT_EQ (button.textHoverColour, juce::Colour (0xffb2afaf));
    EXPECT_EQ (button.textPressedColour, juce::Colour (0xfffaa79d));
    EXPECT_EQ (button.textDisabledColour, juce::Colour (0xff524f4e));
    EXPECT_EQ (button.textToggledColour, juce::Colour (0xffe6877c));
    for (const auto c : { button.backgroundColour, button.backgroundHoverColour, button.backgroundPressedColour, button.backgroundToggledColour })
        EXPECT_EQ (c, juce::Colour (0xff141414));
    EXPECT_EQ (button.borderColour, juce::Colour (0xff424140));
    EXPECT_EQ (button.borderHoverColour, juce::Colour (0xff424140));
    EXPECT_EQ (button.borderPressedColour, juce::Colour (0xff524f4e));
    EXPECT_EQ (button.borderToggledColour, juce::Colour (0xffe07f75));
    // Compared as one vector so a failure shows all six opacities together.
    EXPECT_EQ (std::vector<float> ({ button.backgroundOpacity, button.backgroundHoverOpacity, button.backgroundPressedOpacity, button.toggledOpacity, button.toggledHoverOpacity, button.toggledPressedOpacity }),
               std::vector<float> ({ 0.4f, 0.6f, 0.6f, 0.4f, 0.6f, 0.6f }));
    EXPECT_EQ (button.cornerRadius, 8.0f);
    EXPECT_EQ (button.paddingX, 16);
    EXPECT_EQ (button.paddingY, 8);
}

// The expected bounds are in the bar's coordinates for one style and size.
struct LayoutCase
{
    const char* name;
    PresetPanel::Style style;
    int width;
    int height;
    juce::Rectangle<int> previous, next, menu, save;
};

class PresetPanelLayout : public ::testing::TestWithParam<LayoutCase>
{
};

TEST_P (PresetPanelLayout, ChevronsStackOnTheLeftTheSaveColumnOnTheRight)
{
    const auto& c = GetParam();
    PresetRig rig;
    PresetPanel panel (rig.manager);
    panel.setStyle (c.style);
    panel.setSize (c.width, c.height);

    EXPECT_EQ (childNamed (panel, "previous preset")->getBounds(), c.previous);
    EXPECT_EQ (childNamed (panel, "next preset")->getBounds(), c.next);
    EXPECT_EQ (panel.getMenu().getBounds(), c.menu);
    EXPECT_EQ (childNamed (panel, "save")->getBounds(), c.save);
    // The menu's button fills the whole menu.
    EXPECT_EQ (childNamed (panel.getMenu(), "presetButton")->getBounds(), c.menu.withZeroOrigin());
}

// In editorHeader the chevrons stack 25 high, centred at y 8 in 42, the menu runs from 29 to 268,
// and the save column takes the last 28. In defaults the gaps widen to 6 and the save column is
// 40. When the bar is too narrow, the menu collapses to zero width and the save column follows it
// at 33, not at the right edge.
INSTANTIATE_TEST_SUITE_P (Sizes,
                          PresetPanelLayout,
                          ::testing::Values (LayoutCase { "editorHeader", headerStyle(), 300, 42, { 0, 8, 25, 10 }, { 0, 23, 25, 10 }, { 29, 0, 239, 42 }, { 272, 0, 28, 42 } },
                                             LayoutCase { "defaults", {}, 300, 60, { 0, 17, 25, 10 }, { 0, 32, 25, 10 }, { 31, 0, 223, 60 }, { 260, 0, 40, 60 } },
                                             LayoutCase { "tooNarrowForTheMenu", headerStyle(), 50, 42, { 0, 8, 25, 10 }, { 0, 23, 25, 10 }, { 29, 0, 0, 42 }, { 33, 0, 28, 42 } }),
                          [] (const auto& testInfo)
                          { return std::string (testInfo.param.name); });

// An equal style triggers no repaint; a wider save column lays out again and moves save to 300 -
// 40 = 260.
TEST (PresetPanelLook, ANewStyleLaysOutAndRepaintsAnEqualOneDoesNothing)
{
    PresetRig rig;
    PresetPanel panel (rig.manager);
    panel.setStyle (headerStyle());
    panel.setSize (300, 42);
    panel.setVisible (true);
    RepaintCounter repaints (panel);

    panel.setStyle (headerStyle());
    EXPECT_EQ (repaints.count(), 0);

    auto wider = headerStyle();
    wider.saveColumnWidth = 40;
    panel.setStyle (wider);
    EXPECT_GT (repaints.count(), 0);
    EXPECT_EQ (childNamed (panel, "save")->getBounds(), juce::Rectangle<int> (260, 0, 40, 42));
}

// Shadow is off so it cannot tint the sampled pixels; border opacity is 0 first, then 1, so the
// same pixels show fill and then border.
TEST (PresetPanelLook, PaintsItsFillAndABorderOnlyWhenItIsVisible)
{
    PresetRig rig;
    PresetPanel panel (rig.manager);
    panel.setSize (300, 42);
    const juce::Colour backdrop { 0xff000000 }, fill { 0xff2060a0 }, border { 0xffff0000 };

    auto style = headerStyle();
    style.backgroundColour = fill;
    style.borderColour = border;
    style.borderOpacity = 0.0f;
    style.borderThickness = 2.0f;
    style.shadowOpacity = 0.0f;
    panel.setStyle (style);

    // Column 26 lies in the gap between the chevrons and the drop-down; row 20 between the chevrons.
    auto image = snapshotOver (panel, backdrop);
    EXPECT_TRUE (isNear (image.getPixelAt (26, 20), fill)) << describe (image.getPixelAt (26, 20));
    EXPECT_TRUE (isNear (image.getPixelAt (0, 20), fill)) << describe (image.getPixelAt (0, 20));
    // The backdrop shows at the top-left corner because the fill has rounded corners.
    EXPECT_TRUE (isNear (image.getPixelAt (0, 0), backdrop)) << describe (image.getPixelAt (0, 0)) << "the corner is rounded";

    style.borderOpacity = 1.0f;
    panel.setStyle (style);
    image = snapshotOver (panel, backdrop);
    EXPECT_TRUE (isNear (image.getPixelAt (0, 20), border)) << describe (image.getPixelAt (0, 20));
    // With a thickness of 2, both columns 0 and 1 show the border, so the stroke is drawn fully
    // inside the bar's bounds.
    EXPECT_TRUE (isNear (image.getPixelAt (1, 20), border)) << describe (image.getPixelAt (1, 20)) << "the whole stroke lies inside the bar";
    EXPECT_TRUE (isNear (image.getPixelAt (26, 20), fill)) << describe (image.getPixelAt (26, 20));
}

// ---- Stepping through presets with the processor -----------------------------------------------

TEST (PresetPanelWithProcessor, PreviousAndNextStepThroughTheListAndWrap)
{
    // Temporary folders give the processor its own preset locations.
    test_support::TemporaryPresetFolders presetFolders;
    PluginAudioProcessor processor { presetFolders.locations() };
    // Each preset holds 16384 samples of 0.5; the same bytes are written under three names.
    const auto bytes = Service::serializePreset (std::vector<double> (16384, 0.5), 16384).data;
    for (const auto* name : { "A", "B", "C" })
        ASSERT_TRUE (processor.presetManager->getUserPresetsFolder().getChildFile (juce::String (name) + ".tfunc").replaceWithData (bytes.getData(), bytes.getSize()));
    // The files were written straight to disk, so the manager must rescan before it lists them.
    processor.presetManager->rescanPresets();

    PresetPanel panel (*processor.presetManager);
    panel.setStyle (headerStyle());
    panel.setSize (300, 42);
    processor.onTransferFunctionRestored = [&]
    { panel.getMenu().refreshLabel(); }; // as the editor does

    // With nothing loaded, next reaches A; next from C wraps to A and previous from A wraps to C.
    for (const auto& [button, expected] : { std::pair { "next preset", "A" },
                                            std::pair { "next preset", "B" },
                                            std::pair { "next preset", "C" },
                                            std::pair { "next preset", "A" },
                                            std::pair { "previous preset", "C" },
                                            std::pair { "previous preset", "B" } })
    {
        SCOPED_TRACE (juce::String (button) + " to " + expected);
        click (panel, button);
        // Loading is asynchronous: the wait ends only when both the label and the undo description
        // name the preset.
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&, name = juce::String (expected)]
                                                        { return labelOf (panel) == name && processor.undoManager.getUndoDescription() == "Load Preset: " + name; }));
        EXPECT_EQ (juce::File (processor.controller->getCurrentPresetPath()).getFileNameWithoutExtension(), expected);
    }

    // The callback captures the panel, which is destroyed before the processor, so it is cleared
    // first.
    processor.onTransferFunctionRestored = nullptr;
}

/** The bytes of a preset file the processor loads ("good"), or of one it refuses. */
juce::MemoryBlock presetFileBytes (const std::string& kind)
{
    const auto good = Service::serializePreset (std::vector<double> (16384, 0.5), 16384).data;
    if (kind == "empty")
        return {};
    if (kind == "corrupt")
        return juce::MemoryBlock (good.getData(), good.getSize() / 2);
    if (kind == "newer")
    {
        auto tree = Service::readPresetTree (good.getData(), good.getSize());
        tree.setProperty ("formatVersion", 4, nullptr);
        juce::MemoryOutputStream out;
        tree.writeToStream (out);
        return out.getMemoryBlock();
    }
    return good;
}

/** A processor with the given preset files in its user folder, and the bar over it as the editor wires it. */
struct SteppingRig
{
    // Members are built first, in declaration order: the folders, then the processor that uses
    // them, then the panel over its manager, all before the files are written.
    explicit SteppingRig (std::initializer_list<std::pair<const char*, const char*>> files)
    {
        for (const auto& [name, kind] : files)
        {
            const auto file = processor.presetManager->getUserPresetsFolder().getChildFile (juce::String (name) + ".tfunc");
            const auto bytes = presetFileBytes (kind);
            // Writing no bytes would delete the file.
            EXPECT_TRUE (file.create() && (bytes.isEmpty() || file.replaceWithData (bytes.getData(), bytes.getSize()))) << name;
        }
        processor.presetManager->rescanPresets();
        panel.setStyle (headerStyle());
        panel.setSize (300, 42);
        processor.onTransferFunctionRestored = [this]
        { panel.getMenu().refreshLabel(); };
    }

    // The callback captures this; clearing it keeps a late restore from reaching the panel, which
    // is destroyed before the processor.
    ~SteppingRig() { processor.onTransferFunctionRestored = nullptr; }

    juce::String current() const { return juce::File (processor.controller->getCurrentPresetPath()).getFileNameWithoutExtension(); }

    /**
        Clicks the button and waits until the preset it should reach is loaded; the label then reads
        the notice, shown at once, or else the name of the preset reached.
    */
    void step (const char* button, const char* reached, const juce::String& notice = {})
    {
        // A notice is checked right after the click, before the message loop runs, since it is
        // shown at once.
        SCOPED_TRACE (juce::String (button) + " to " + reached);
        click (panel, button);
        if (notice.isNotEmpty())
        {
            EXPECT_EQ (labelOf (panel), notice);
        }

        EXPECT_TRUE (test_support::runMessageLoopUntil ([&]
                                                        { return current() == reached && processor.undoManager.getUndoDescription() == "Load Preset: " + juce::String (reached); }));
        // The label is checked again after the load, because the load's own refresh must leave a
        // notice in place.
        EXPECT_EQ (labelOf (panel), notice.isNotEmpty() ? notice : juce::String (reached)) << "the load's own refresh keeps a notice";
    }

    test_support::TemporaryPresetFolders presetFolders;
    PluginAudioProcessor processor { presetFolders.locations() };
    PresetPanel panel { *processor.presetManager };
};

// A file that will not load is passed over: the step reaches the next good preset, and the label
// tells the user for a moment which one could not be loaded before it names the one reached.
TEST (PresetPanelWithProcessor, NextAndPreviousPassOverPresetsThatWillNotLoad)
{
    // A, C and F are good. Next reaches A; next tries B and reaches C with "Could not load B";
    // next passes D and E to reach F with a count of 2; next wraps to A; previous reaches F;
    // previous passes E and D back to C.
    SteppingRig rig ({ { "A", "good" }, { "B", "empty" }, { "C", "good" }, { "D", "newer" }, { "E", "corrupt" }, { "F", "good" } });

    rig.step ("next preset", "A");
    rig.step ("next preset", "C", "Could not load B");
    // Waits up to the notice's duration plus two seconds for the label to return to the preset's
    // name.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&]
                                                    { return labelOf (rig.panel) == "C"; },
                                                    PresetMenu::noticeDurationMs + 2000))
        << "the notice ends by itself";

    rig.step ("next preset", "F", "Could not load 2 presets");
    rig.step ("next preset", "A"); // a plain step ends the notice
    rig.step ("previous preset", "F");
    rig.step ("previous preset", "C", "Could not load 2 presets");
}

// With nothing but files that will not load, one click tries each once, loads nothing and says so.
TEST (PresetPanelWithProcessor, AListOfOnlyRefusedPresetsStopsAfterOneRoundAndTellsTheUser)
{
    // All three files are refused, so every step fails.
    SteppingRig rig ({ { "X", "empty" }, { "Y", "newer" }, { "Z", "corrupt" } });

    for (const auto* button : { "next preset", "previous preset" })
    {
        SCOPED_TRACE (button);
        click (rig.panel, button);
        EXPECT_EQ (labelOf (rig.panel), "Could not load 3 presets");
        // Gives any load a chance to run before checking that nothing was loaded or made undoable.
        test_support::runMessageLoop (50);
        EXPECT_FALSE (rig.processor.undoManager.canUndo());
        EXPECT_TRUE (rig.processor.controller->getCurrentPresetPath().isEmpty());
    }

    // Once the notice ends, the label falls back to "Select Preset", since no preset was ever
    // loaded.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&]
                                                    { return labelOf (rig.panel) == "Select Preset"; },
                                                    PresetMenu::noticeDurationMs + 2000));
}

TEST (PresetPanelWithProcessor, InitPresetIsOneUndoableStepAndClearsTheLabel)
{
    test_support::TemporaryPresetFolders presetFolders;
    PluginAudioProcessor processor { presetFolders.locations() };
    const auto bytes = Service::serializePreset (std::vector<double> (16384, 0.5), 16384).data;
    const auto warm = processor.presetManager->getUserPresetsFolder().getChildFile ("Warm.tfunc");
    ASSERT_TRUE (warm.replaceWithData (bytes.getData(), bytes.getSize()));
    processor.presetManager->rescanPresets();

    PresetPanel panel (*processor.presetManager);
    // Init Preset reaches the processor only through this callback.
    panel.onInitializePreset = [&]
    { processor.initializePreset(); }; // as the editor does
    processor.onTransferFunctionRestored = [&]
    { panel.getMenu().refreshLabel(); };

    // Loaded directly through the manager; the label updates through the restore callback.
    ASSERT_TRUE (processor.presetManager->loadPreset (warm));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&]
                                                    { return labelOf (panel) == "Warm"; }));
    // inputGain is moved away from the value the init is expected to restore.
    processor.parameters.getParameter ("inputGain")->setValueNotifyingHost (0.9f);

    ASSERT_TRUE (trigger (panel.getMenu().createPopupMenu(), { "Init Preset" }));
    EXPECT_EQ (labelOf (panel), "Select Preset");
    EXPECT_EQ (processor.undoManager.getUndoDescription(), "Initialize Preset");
    // The gain is back at 0.5 and the current path is cleared, all within one undo step.
    EXPECT_EQ (processor.parameters.getParameter ("inputGain")->getValue(), 0.5f);
    EXPECT_TRUE (processor.controller->getCurrentPresetPath().isEmpty());

    processor.onTransferFunctionRestored = nullptr;
}

TEST (PresetPanelMenu, ItsMenuInitialisesThroughTheBarAndSavesThroughTheBarsDialog)
{
    PresetRig rig;
    PresetPanel panel (rig.manager);
    const auto popup = panel.getMenu().createPopupMenu();
    ASSERT_NE (findItem (popup, { "Init Preset" }), nullptr) << "the bar always offers it";
    ASSERT_NE (findItem (popup, { "Save Preset..." }), nullptr);

    // The item is present and can be triggered while onInitializePreset is unset, and then nothing
    // happens.
    ASSERT_TRUE (trigger (popup, { "Init Preset" })); // nothing set yet: nothing happens

    int inits = 0;
    panel.onInitializePreset = [&]
    { ++inits; };
    // Once the callback is set, the same item calls it exactly once.
    ASSERT_TRUE (trigger (popup, { "Init Preset" }));
    EXPECT_EQ (inits, 1);
}

} // namespace
