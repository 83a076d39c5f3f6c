/*
 * Drives the transfer-function panel through its rig and checks what a user would see: each
 * button's tooltip and toggle behaviour, the hooks the panel sets on the controller and removes
 * again, each mode's option buttons and layout, mode switches and their undo names, menu contents
 * and the handlers for their results, the brush circle, the pointer read-out, and what display
 * ticks repaint and allocate. Every test works on the fixture's shared controller, model and undo
 * manager, and history() lists transactions newest first. Menu results go straight to the panel's
 * handle…MenuResult methods, so no pop-up window is needed. Most cases are value-parameterised
 * tables named after their case.
 */
#include "ui/editing/TransferFunctionPanel.h"

#include "editing/BrushSettings.h"
#include "editing/BrushType.h"
#include "engine/SplineFitter.h"

#include "editing/PanelRig.h"
#include "harness/MouseEvents.h"
#include "harness/RepaintCounter.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <typeinfo>

namespace
{
using transfer_function_editor::BrushSize;
using transfer_function_editor::BrushType;
using transfer_function_editor::EditingMode;
using transfer_function_editor::TransferFunctionPanel;
using namespace ui_test;

// The seven option buttons whose visibility and position depend on the mode. The four mode buttons
// are left out because every mode shows them.
const char* const optionButtonNames[] { "brush_selector", "brush_size", "magic_commands", "snap", "normalization", "grid_size", "oddSymmetry" };

class PanelTest : public PanelRig
{
protected:
    // Only buttons visible right now are added, so comparing with a case's set checks the hidden
    // buttons as well as the shown ones.
    std::set<std::string> visibleOptions()
    {
        std::set<std::string> shown;
        for (const auto* name : optionButtonNames)
            if (button (name).isVisible())
                shown.insert (name);
        return shown;
    }

    /** The x of each visible option button in the button row. */
    std::map<std::string, int> optionPositions()
    {
        // Hidden buttons get no entry, so a hidden button that still has bounds cannot make a
        // layout case pass.
        std::map<std::string, int> xs;
        for (const auto* name : optionButtonNames)
            if (button (name).isVisible())
                xs[name] = button (name).getX();
        return xs;
    }

    // Returned by reference, so each call after an action sees the controller's current settings
    // rather than a copy.
    const auto& grid() { return controller.getGridSnapSettings(); }
};

// ---- Buttons ------------------------------------------------------------------------------------

struct ButtonCase
{
    const char* name;
    const char* tooltip;
    // Whether a click flips the toggle state. The menu buttons do not toggle; their tooltip shows
    // the current choice instead.
    bool toggles;
};

// Prints only the case name, so failure messages name the case instead of dumping the struct's
// bytes.
std::ostream& operator<< (std::ostream& os, const ButtonCase& c) { return os << c.name; }

class PanelButton : public PanelTest, public ::testing::WithParamInterface<ButtonCase>
{
};

TEST_P (PanelButton, HasItsTooltipAndToggleBehaviour)
{
    const auto& c = GetParam();
    auto& b = button (c.name);
    EXPECT_EQ (b.getTooltip(), c.tooltip);
    EXPECT_EQ (b.getClickingTogglesState(), c.toggles);
    // Every button, mode and option alike, is a child of the button row, not of the panel itself.
    EXPECT_EQ (b.getParentComponent(), &panel->getButtonRow());
}

// The menu buttons' tooltips show the starting choices: coarse grid, standard brush, medium size.
INSTANTIATE_TEST_SUITE_P (
    Editing,
    PanelButton,
    ::testing::Values (ButtonCase { "drawEditor", "Draw Mode - Draw transfer function with precise line segments", true },
                       ButtonCase { "harmonicEditor", "Harmonic Mode - Adjust individual harmonic coefficients", true },
                       ButtonCase { "splineEditor", "Spline Mode - Edit transfer function using control points and curves", true },
                       ButtonCase { "equationEditor", "Equation Mode - Define transfer function using mathematical expressions", true },
                       ButtonCase { "normalization", "Auto-normalize - Automatically scale output to prevent clipping", true },
                       ButtonCase { "snap", "Snap to grid (Ctrl+G)", true },
                       ButtonCase { "grid_size", "Grid size: Coarse", false },
                       ButtonCase { "brush_selector", "Brush: Standard", false },
                       ButtonCase { "brush_size", "Size: Medium", false },
                       ButtonCase { "oddSymmetry", "Odd Symmetry: f(-x) = -f(x)", true },
                       ButtonCase { "magic_commands", "Magic Commands", false }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

class PanelLifetime : public EditorFixture
{
};

TEST_F (PanelLifetime, ANewPanelResetsTheBrushToStandardAtMediumSize)
{
    controller.getBrushSettings().setType (BrushType::Texture);
    controller.getBrushSettings().applySize (BrushSize::Large);

    // Constructing the panel overrides the Texture/Large brush set just before and registers its
    // coordinator with the controller.
    TransferFunctionPanel panel (controller);

    EXPECT_EQ (controller.getBrushSettings().getType(), BrushType::Standard);
    EXPECT_EQ (controller.getBrushSettings().getSize(), BrushSize::Medium);
    EXPECT_EQ (panel.getBrushType(), BrushType::Standard);
    EXPECT_EQ (panel.getBrushSize(), BrushSize::Medium);
    EXPECT_EQ (controller.getModeCoordinator(), &panel.getCoordinator());
    // 0.125 is the coarse step. The fine step, 0.0625, is half of it (see the grid test below).
    EXPECT_EQ (panel.getVisualizer().getGridSpacing(), 0.125) << "the coarse grid step, in plot fractions";
    EXPECT_TRUE (undoManager.getUndoDescriptions().isEmpty());
}

TEST_F (PanelLifetime, AGonePanelLeavesTheControllerWithoutItsHooks)
{
    {
        TransferFunctionPanel panel (controller);
        // onClick is called directly, so the switch needs no mouse events or window.
        panel.findButton ("splineEditor")->onClick();
        ASSERT_EQ (panel.getCoordinator().getEditingMode(), EditingMode::Spline);
    }

    // Once the panel is destroyed, the controller must hold no pointer or callback into it; each
    // hook is checked separately.
    EXPECT_EQ (controller.getModeCoordinator(), nullptr);
    EXPECT_EQ (controller.onSplineLayerChanged, nullptr);
    EXPECT_EQ (controller.onGridSettingsChanged, nullptr);
    EXPECT_EQ (controller.onNormalizationChanged, nullptr);
    EXPECT_EQ (controller.onBrushSettingsChanged, nullptr);
    // Flipping a setting and running the message loop would reach any listener left behind,
    // synchronous or queued. The test passes by not crashing.
    controller.setOddSymmetryEnabledWithUndo (! controller.isOddSymmetryEnabled(), {}); // no listener left to reach
    test_support::runMessageLoop (10);
}

// ---- Modes: options and layout -------------------------------------------------------------------

struct ModeLayoutCase
{
    const char* name;
    EditingMode mode;
    std::set<std::string> options;
    // The expected x of each visible option button, by name.
    std::map<std::string, int> optionX;
    juce::Rectangle<int> modeComponent; // empty: none shown
    // The expected bounds of the curve view.
    juce::Rectangle<int> visualiser;
};

std::ostream& operator<< (std::ostream& os, const ModeLayoutCase& c) { return os << c.name; }

class PanelModeLayout : public PanelTest, public ::testing::WithParamInterface<ModeLayoutCase>
{
};

TEST_P (PanelModeLayout, ShowsTheModesOptionsAndPlacesItsRowAndTheView)
{
    const auto& c = GetParam();
    switchTo (c.mode);
    ASSERT_EQ (mode(), c.mode);

    EXPECT_EQ (visibleOptions(), c.options);
    // Snap is enabled only in the spline mode, the only mode that shows the grid's handles.
    EXPECT_EQ (button ("snap").isEnabled(), c.mode == EditingMode::Spline) << "snapping only where it can be seen";
    EXPECT_EQ (optionPositions(), c.optionX) << "right-aligned in the row, hidden buttons take no room";

    for (const auto* name : { "drawEditor", "harmonicEditor", "splineEditor", "equationEditor" })
        EXPECT_TRUE (button (name).isVisible()) << name;
    // The mode buttons are 30 by 30 at fixed places. Equation sits 108 pixels to the right of
    // harmonic, three slots of 36.
    EXPECT_EQ (button ("harmonicEditor").getBounds(), juce::Rectangle<int> (6, 1, 30, 30));
    EXPECT_EQ (button ("equationEditor").getBounds(), juce::Rectangle<int> (114, 1, 30, 30));
    EXPECT_EQ (button ("drawEditor").getToggleState(), c.mode == EditingMode::Draw);
    EXPECT_EQ (button ("harmonicEditor").getToggleState(), c.mode == EditingMode::Harmonic);
    EXPECT_EQ (button ("splineEditor").getToggleState(), c.mode == EditingMode::Spline);
    EXPECT_EQ (button ("equationEditor").getToggleState(), c.mode == EditingMode::Equation);

    // The panel is 518 wide, so a 2-pixel margin on each side leaves 514 for the row; the row ends
    // at y = 34.
    EXPECT_EQ (panel->getButtonRow().getBounds(), juce::Rectangle<int> (2, 2, 514, 32));
    EXPECT_EQ (panel->getVisualizer().getBounds(), c.visualiser) << "full width, 4 pixels above the bottom";

    auto& coordinator = panel->getCoordinator();
    for (const auto m : { EditingMode::Draw, EditingMode::Harmonic, EditingMode::Spline, EditingMode::Equation })
    {
        auto* component = coordinator.getMode (m);
        // The draw mode has no component of its own: its edits go to the view, so its component is
        // never parented to the panel.
        const bool shown = m == c.mode && m != EditingMode::Draw;
        EXPECT_EQ (component->getParentComponent() == panel.get(), shown) << static_cast<int> (m);
        if (shown)
        {
            // An empty case rectangle means the mode's component covers the view exactly, as the
            // spline mode's does.
            EXPECT_EQ (component->getBounds(), c.modeComponent.isEmpty() ? c.visualiser : c.modeComponent);
        }
    }

    if (c.mode == EditingMode::Spline)
    {
        auto& spline = coordinator.getSplineMode();
        EXPECT_EQ (spline.getVisualizerBounds(), c.visualiser.toFloat());
        EXPECT_EQ (spline.getPlotArea(), panel->getVisualizer().getPlotArea()) << "the view's plot, in the coordinates both share";
        EXPECT_EQ (spline.getHitRadius(), 8.0f) << "no main display: scale 1";
        // A later child index puts a component in front in JUCE, so the spline mode is hit before
        // the view under it.
        EXPECT_GT (panel->getIndexOfChildComponent (&spline), panel->getIndexOfChildComponent (&panel->getVisualizer())) << "over the view";
    }
}

// With a 545-pixel panel, the view ends at 541 in every case. Harmonic: row to 34, component
// 36..132, view from 134 (height 407). Equation: component 36..64, view from 66. Draw and spline
// have no strip, so the view starts at 36. Option buttons sit 26 apart from 484 leftwards, so two
// options start at 458 and three at 432.
INSTANTIATE_TEST_SUITE_P (
    Editing,
    PanelModeLayout,
    ::testing::Values (ModeLayoutCase { "harmonic", EditingMode::Harmonic, { "normalization", "oddSymmetry" }, { { "normalization", 458 }, { "oddSymmetry", 484 } }, { 2, 36, 514, 96 }, { 0, 134, 518, 407 } },
                       ModeLayoutCase { "paint", EditingMode::Draw, { "brush_selector", "brush_size", "oddSymmetry" }, { { "brush_selector", 432 }, { "brush_size", 458 }, { "oddSymmetry", 484 } }, {}, { 0, 36, 518, 505 } },
                       ModeLayoutCase { "spline", EditingMode::Spline, { "snap", "grid_size", "oddSymmetry" }, { { "snap", 432 }, { "grid_size", 458 }, { "oddSymmetry", 484 } }, {}, { 0, 36, 518, 505 } },
                       ModeLayoutCase { "equation", EditingMode::Equation, { "magic_commands", "normalization", "oddSymmetry" }, { { "magic_commands", 432 }, { "normalization", 458 }, { "oddSymmetry", 484 } }, { 2, 36, 514, 28 }, { 0, 66, 518, 475 } }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST_F (PanelTest, TheDefaultLayoutLeavesRoomAboveTheView)
{
    // With the empty layout the margins grow to 3, giving a 512-wide row. The harmonic strip spans
    // 38..138, and the view starts at 173 with height 545 - 173 - 4 = 368.
    panel->setLayout ({});
    EXPECT_EQ (panel->getButtonRow().getBounds(), juce::Rectangle<int> (3, 3, 512, 32));
    EXPECT_EQ (panel->getCoordinator().getHarmonicMode().getBounds(), juce::Rectangle<int> (3, 38, 512, 100));
    EXPECT_EQ (panel->getVisualizer().getBounds(), juce::Rectangle<int> (0, 141 + 32, 518, 545 - 173 - 4));
}

TEST_F (PanelTest, ATinyPanelClampsEveryAreaAtZero)
{
    // A panel 3 wide and 20 high: the row's width 3 - 2·2 clamps to 0 and its height is 20 - 2·2 =
    // 16. The view keeps the full width, but its height clamps to 0 because the row and margins
    // already use the 20 pixels.
    panel->setSize (3, 20);
    EXPECT_EQ (panel->getButtonRow().getBounds(), juce::Rectangle<int> (2, 2, 0, 16));
    EXPECT_EQ (panel->getVisualizer().getWidth(), 3);
    EXPECT_EQ (panel->getVisualizer().getHeight(), 0);
}

// ---- Mode buttons ---------------------------------------------------------------------------------

TEST_F (PanelTest, TheCurrentModesButtonDoesNothing)
{
    // The fixture starts in the harmonic mode, so this is a click on the current mode: no
    // transaction, and the button stays on.
    click ("harmonicEditor");
    EXPECT_TRUE (history().isEmpty());
    EXPECT_TRUE (button ("harmonicEditor").getToggleState());
}

TEST_F (PanelTest, ModeButtonsRecordTheirSwitchesByName)
{
    click ("drawEditor");
    click ("splineEditor");
    click ("equationEditor");
    click ("harmonicEditor");

    // Newest first. The spline switch alone is named "Enter"; the draw button's switch is named
    // Paint.
    EXPECT_EQ (history(), juce::StringArray ({ "Switch to Harmonic Mode", "Switch to Equation Mode", "Enter Spline Mode", "Switch to Paint Mode" }));
}

TEST_F (PanelTest, TheSplineButtonEntersTheModeAndRefreshesThePanel)
{
    click ("splineEditor");

    EXPECT_EQ (mode(), EditingMode::Spline);
    EXPECT_EQ (history(), juce::StringArray ("Enter Spline Mode"));
    EXPECT_TRUE (button ("splineEditor").getToggleState());
    EXPECT_FALSE (button ("harmonicEditor").getToggleState());
    EXPECT_TRUE (button ("snap").isEnabled());
    // Entering the mode fits anchors to the current curve, so the layer is not empty afterwards.
    EXPECT_FALSE (model().getSplineLayer().getAnchors().empty()) << "the spline was fitted to the curve";
    EXPECT_EQ (panel->getCoordinator().getSplineMode().getParentComponent(), panel.get());

    // Undoing the entry returns to harmonic; the buttons and the snap button's enabled state
    // follow.
    undo();
    EXPECT_EQ (mode(), EditingMode::Harmonic);
    EXPECT_TRUE (button ("harmonicEditor").getToggleState());
    EXPECT_FALSE (button ("snap").isEnabled());
}

TEST_F (PanelTest, ModeButtonsDoNothingWhileASnapshotIsRestored)
{
    click ("drawEditor");
    // Right after undo returns, the controller is asserted to still be restoring, and that window
    // is what the loop below clicks into.
    ASSERT_TRUE (controller.undo());
    ASSERT_TRUE (controller.isRestoring());

    for (const auto* name : { "drawEditor", "splineEditor", "equationEditor" })
    {
        auto& b = button (name);
        b.setToggleState (true, juce::dontSendNotification); // what the click itself does to a radio button
        b.onClick();
        EXPECT_EQ (mode(), EditingMode::Harmonic) << name;
        // Each button falls back to off, because the mode did not change.
        EXPECT_FALSE (b.getToggleState()) << name << ": the buttons go back to showing the mode";
    }
    EXPECT_TRUE (button ("harmonicEditor").getToggleState());
    EXPECT_TRUE (history().isEmpty());
    // No new transaction was recorded, so the redo step made by the undo survives.
    EXPECT_TRUE (controller.canRedo());
}

// ---- Option buttons -------------------------------------------------------------------------------

TEST_F (PanelTest, ToggleButtonsSetTheirSettingsWithUndoAndFollowTheController)
{
    const bool normalised = model().isNormalizationEnabled();
    EXPECT_EQ (button ("normalization").getToggleState(), normalised);
    click ("normalization");
    EXPECT_EQ (model().isNormalizationEnabled(), ! normalised);
    // Each toggle is one undo step.
    EXPECT_EQ (history().size(), 1);

    const bool odd = controller.isOddSymmetryEnabled();
    click ("oddSymmetry");
    EXPECT_EQ (controller.isOddSymmetryEnabled(), ! odd);
    EXPECT_EQ (history().size(), 2);

    undo();
    undo();
    EXPECT_EQ (button ("oddSymmetry").getToggleState(), odd) << "the button follows the undo";
    EXPECT_EQ (button ("normalization").getToggleState(), normalised);

    click ("splineEditor");
    // Snap is enabled only in the spline mode (see the layout test), so the mode is entered first.
    click ("snap");
    EXPECT_TRUE (grid().enabled);
    EXPECT_EQ (history()[0], "Enable Grid Snap");
    // Set on the controller with undo and an empty name; the button must follow through the
    // controller's hook, not through a click.
    controller.setGridSnapEnabledWithUndo (false, {});
    EXPECT_FALSE (button ("snap").getToggleState());
}

TEST_F (PanelTest, OutsideTheSplineModeTheGridReturnsToCoarseWithoutAnUndoStep)
{
    click ("splineEditor");
    // The grid-size handler is fed the panel's fine id directly.
    panel->handleGridSizeMenuResult (TransferFunctionPanel::gridFine);
    ASSERT_EQ (grid().step, grid().fine);
    EXPECT_EQ (button ("grid_size").getTooltip(), "Grid size: Fine");
    EXPECT_EQ (panel->getVisualizer().getGridSpacing(), 0.0625);

    // Leaving the spline mode puts the step back to coarse inside the mode switch: no "Set Grid:
    // Coarse" entry appears.
    click ("drawEditor");

    EXPECT_EQ (grid().step, grid().coarse);
    EXPECT_EQ (history(), juce::StringArray ({ "Switch to Paint Mode", "Set Grid: Fine", "Enter Spline Mode" }));
    EXPECT_EQ (button ("grid_size").getTooltip(), "Grid size: Coarse");
    EXPECT_EQ (panel->getVisualizer().getGridSpacing(), 0.125);

    undo();
    EXPECT_EQ (mode(), EditingMode::Spline);
    // Undoing the switch restores the fine step the spline mode had.
    EXPECT_EQ (grid().step, grid().fine) << "undo goes back to the spline mode's grid";
}

// ---- Menus --------------------------------------------------------------------------------------

/** The items of a menu as "id:text", with a * for a ticked item. */
std::vector<std::string> itemsOf (const juce::PopupMenu& menu)
{
    // Each item becomes "id:text", with a trailing * when ticked; for example the default size
    // menu's middle item reads "2:Medium*".
    std::vector<std::string> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        // None of these menus has a disabled item.
        EXPECT_TRUE (item.isEnabled);
        items.push_back (std::to_string (item.itemID) + ":" + item.text.toStdString() + (item.isTicked ? "*" : ""));
    }
    return items;
}

TEST_F (PanelTest, MenusListTheirItemsAndTickTheCurrentChoice)
{
    using Items = std::vector<std::string>;
    // Ids start at 1 because JUCE's pop-up menu reports 0 when it is dismissed.
    EXPECT_EQ (itemsOf (panel->createGridSizeMenu()), (Items { "1:Coarse*", "2:Fine", "3:Ultrafine" }));
    EXPECT_EQ (itemsOf (panel->createBrushMenu()), (Items { "1:Brush*", "2:Roller", "3:Spray", "4:Smudge", "5:Texture" }));
    EXPECT_EQ (itemsOf (panel->createBrushSizeMenu()), (Items { "1:Small", "2:Medium*", "3:Large" }));
    EXPECT_EQ (itemsOf (panel->createMagicCommandsMenu()), (Items { "1:Invert", "2:Remove DC (Instantaneous)", "3:Remove DC (Steady State)", "4:Normalize" }));

    // Brush id 4 is Smudge and size id 3 is Large.
    panel->handleBrushMenuResult (4);
    panel->handleBrushSizeMenuResult (3);
    // A step of 0.2 equals none of the three grid steps, so no grid item is ticked.
    controller.getGridSnapSettings().step = 0.2;
    EXPECT_EQ (itemsOf (panel->createGridSizeMenu()), (Items { "1:Coarse", "2:Fine", "3:Ultrafine" })) << "no step matches exactly";
    EXPECT_EQ (itemsOf (panel->createBrushMenu())[3], "4:Smudge*");
    EXPECT_EQ (itemsOf (panel->createBrushSizeMenu())[2], "3:Large*");
}

enum class Menu
{
    grid,
    brush,
    brushSize,
    magic
};

struct MenuCase
{
    const char* name;
    Menu menu;
    int id;
    const char* recorded; // nullptr: nothing recorded
    // The button whose tooltip is checked; nullptr for the magic commands, whose button tooltip
    // does not change.
    const char* button;
    const char* tooltip;
};

std::ostream& operator<< (std::ostream& os, const MenuCase& c) { return os << c.name; }

class PanelMenuChoice : public PanelTest, public ::testing::WithParamInterface<MenuCase>
{
};

TEST_P (PanelMenuChoice, RunsTheActionOfItsId)
{
    const auto& c = GetParam();
    click ("equationEditor"); // a curve with a DC offset and a peak above 1, so every command changes it
    {
        // Every sample is set to 0.3 + 1.1·x: a DC offset of 0.3 and a value of 1.4 at x = 1.
        dsp_core::LayeredTransferFunction::BatchScope batch (model());
        for (int i = 0; i < model().getTableSize(); ++i)
            model().setBaseLayerValue (i, 0.3 + 1.1 * model().indexToX (i));
    }
    // Cleared, so the history holds only what the menu choice records.
    undoManager.clearUndoHistory();
    // Taken so the test can show that settings-only choices leave the curve untouched.
    const auto version = model().getVersion();

    switch (c.menu)
    {
        case Menu::grid:
            panel->handleGridSizeMenuResult (c.id);
            break;
        case Menu::brush:
            panel->handleBrushMenuResult (c.id);
            break;
        case Menu::brushSize:
            panel->handleBrushSizeMenuResult (c.id);
            break;
        case Menu::magic:
            panel->handleMagicCommandsMenuResult (c.id);
            break;
    }

    // Brush and size choices record nothing. A grid choice records only when the step changes, so
    // choosing Coarse when it is already the step records nothing. Dismissed (id 0) and unknown
    // ids do nothing in every menu.
    EXPECT_EQ (history(), c.recorded != nullptr ? juce::StringArray (c.recorded) : juce::StringArray());
    if (c.menu != Menu::magic)
    {
        EXPECT_EQ (model().getVersion(), version) << "settings only, the curve stays";
    }
    if (c.button != nullptr)
    {
        EXPECT_EQ (button (c.button).getTooltip(), c.tooltip);
    }

    // The panel's choice and the controller's brush settings agree.
    EXPECT_EQ (controller.getBrushSettings().getType(), panel->getBrushType());
    EXPECT_EQ (controller.getBrushSettings().getSize(), panel->getBrushSize());
}

// The unknown-id cases use the first id past each menu's last item: grid 4, brush 6, magic 5.
INSTANTIATE_TEST_SUITE_P (
    Editing,
    PanelMenuChoice,
    ::testing::Values (MenuCase { "gridCoarseIsTheStepAlready", Menu::grid, 1, nullptr, "grid_size", "Grid size: Coarse" },
                       MenuCase { "gridFine", Menu::grid, 2, "Set Grid: Fine", "grid_size", "Grid size: Fine" },
                       MenuCase { "gridUltrafine", Menu::grid, 3, "Set Grid: Ultrafine", "grid_size", "Grid size: Ultrafine" },
                       MenuCase { "gridDismissed", Menu::grid, 0, nullptr, "grid_size", "Grid size: Coarse" },
                       MenuCase { "gridUnknownId", Menu::grid, 4, nullptr, "grid_size", "Grid size: Coarse" },
                       MenuCase { "brushStandard", Menu::brush, 1, nullptr, "brush_selector", "Brush: Standard" },
                       MenuCase { "brushRoller", Menu::brush, 2, nullptr, "brush_selector", "Brush: Roller (smoothing)" },
                       MenuCase { "brushSpray", Menu::brush, 3, nullptr, "brush_selector", "Brush: Spray (Perlin waves)" },
                       MenuCase { "brushSmudge", Menu::brush, 4, nullptr, "brush_selector", "Brush: Smudge (uniform noise)" },
                       MenuCase { "brushTexture", Menu::brush, 5, nullptr, "brush_selector", "Brush: Texture (Perlin noise)" },
                       MenuCase { "brushDismissed", Menu::brush, 0, nullptr, "brush_selector", "Brush: Standard" },
                       MenuCase { "brushUnknownId", Menu::brush, 6, nullptr, "brush_selector", "Brush: Standard" },
                       MenuCase { "sizeSmall", Menu::brushSize, 1, nullptr, "brush_size", "Size: Small" },
                       MenuCase { "sizeLarge", Menu::brushSize, 3, nullptr, "brush_size", "Size: Large" },
                       MenuCase { "sizeDismissed", Menu::brushSize, 0, nullptr, "brush_size", "Size: Medium" },
                       MenuCase { "magicInvert", Menu::magic, 1, "Invert", nullptr, nullptr },
                       MenuCase { "magicRemoveDcInstantaneous", Menu::magic, 2, "Remove DC (Instantaneous)", nullptr, nullptr },
                       MenuCase { "magicRemoveDcSteadyState", Menu::magic, 3, "Remove DC (Steady State)", nullptr, nullptr },
                       MenuCase { "magicNormalize", Menu::magic, 4, "Normalize", nullptr, nullptr },
                       MenuCase { "magicDismissed", Menu::magic, 0, nullptr, nullptr, nullptr },
                       MenuCase { "magicUnknownId", Menu::magic, 5, nullptr, nullptr, nullptr }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST_F (PanelTest, ACommandThatWouldOverflowIsShownAsTheExpressionErrorsAreAndChangesNothing)
{
    click ("normalization"); // off: the expression's values stay as large as typed
    click ("equationEditor");
    auto& equation = panel->getCoordinator().getEquationMode();
    juce::StringArray shown;
    equation.showError = [&] (const juce::String& message)
    { shown.add (message); };

    // 1e308 lies close to the largest double (about 1.8e308). With normalisation off, the samples
    // keep that size.
    equation.getEditor().setText ("1e308 + 0*x");
    equation.applyExpression();
    // The expression itself must apply cleanly before the command is tried.
    ASSERT_TRUE (shown.isEmpty()) << shown.joinIntoString ("; ");
    const auto before = history();
    // Copied, so the samples can be compared one by one after the command.
    const auto table = std::vector<double> (model().getBaseLayerSamples().begin(), model().getBaseLayerSamples().end());

    panel->handleMagicCommandsMenuResult (transfer_function_editor::Services::MagicCommandExecutor::removeDCSteadyState);

    // The refusal goes through the equation mode's own showError hook; nothing is recorded and
    // every sample stays equal.
    EXPECT_EQ (shown, juce::StringArray ("Remove DC (Steady State) was not applied: the curve's values are too large for it."));
    EXPECT_EQ (history(), before);
    EXPECT_TRUE (std::equal (table.begin(), table.end(), model().getBaseLayerSamples().begin()));
}

struct BrushCursorCase
{
    const char* name;
    // Menu ids for the brush and for the size.
    int brushItem, sizeItem;
    bool shown;
    // The expected circle radius in pixels: 15, 25 or 35 for small, medium or large, whatever the
    // brush type.
    int radius;
};

std::ostream& operator<< (std::ostream& os, const BrushCursorCase& c) { return os << c.name; }

class PanelBrushCursor : public PanelTest, public ::testing::WithParamInterface<BrushCursorCase>
{
};

TEST_P (PanelBrushCursor, CircleRadiusFollowsTheBrushRadiusInTheDrawModeOnly)
{
    const auto& c = GetParam();
    auto& view = panel->getVisualizer();
    panel->handleBrushMenuResult (c.brushItem);
    panel->handleBrushSizeMenuResult (c.sizeItem);
    // The brush is chosen while the harmonic mode is on, and no circle shows outside the draw
    // mode.
    EXPECT_FALSE (view.isBrushCursorVisible()) << "not outside the draw mode";

    click ("drawEditor");
    // The standard brush shows no circle even in the draw mode.
    EXPECT_EQ (view.isBrushCursorVisible(), c.shown);
    if (c.shown)
    {
        EXPECT_EQ (view.getBrushCursorRadius(), c.radius);
    }

    click ("harmonicEditor");
    EXPECT_FALSE (view.isBrushCursorVisible());
}

INSTANTIATE_TEST_SUITE_P (
    Editing,
    PanelBrushCursor,
    ::testing::Values (BrushCursorCase { "standardHasNone", 1, 2, false, 0 },
                       BrushCursorCase { "rollerSmall", 2, 1, true, 15 },
                       BrushCursorCase { "rollerMedium", 2, 2, true, 25 },
                       BrushCursorCase { "rollerLarge", 2, 3, true, 35 },
                       BrushCursorCase { "sprayMedium", 3, 2, true, 25 },
                       BrushCursorCase { "smudgeSmall", 4, 1, true, 15 },
                       BrushCursorCase { "textureLarge", 5, 3, true, 35 }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

struct PointerMoveCase
{
    const char* name;
    int brushItem;
    bool circleShown;
};

std::ostream& operator<< (std::ostream& os, const PointerMoveCase& c) { return os << c.name; }

class PanelPointerMove : public PanelTest, public ::testing::WithParamInterface<PointerMoveCase>
{
};

TEST_P (PanelPointerMove, InTheDrawModeRepaintsOnlyWhatTheBrushDrawsAtThePointer)
{
    const auto& c = GetParam();
    panel->setVisible (true);
    click ("drawEditor");
    panel->handleBrushMenuResult (c.brushItem);
    auto& view = panel->getVisualizer();
    // A first move before counting, so the circle's first appearance is not counted.
    mouse::move (view, { 100.0f, 150.0f });

    RepaintCounter repaints (view);
    for (float x = 110.0f; x <= 200.0f; x += 10.0f)
        mouse::move (view, { x, 150.0f });

    ASSERT_TRUE (view.isCursorVisible());
    if (! c.circleShown)
    {
        EXPECT_EQ (repaints.count(), 0) << "the standard brush shows nothing at the pointer";
        return;
    }

    // The circle (radius 25) follows the pointer across and the curve's height at it.
    EXPECT_GT (repaints.count(), 0);
    const auto covered = repaints.areas().getBounds();
    // The pointer moved 100 pixels (from 100 to 200). A radius-25 circle at each end adds 50, and
    // 60 leaves 10 pixels of slack.
    EXPECT_LT (covered.getWidth(), 100 + 2 * 30) << covered.toString();
    // The repainted pixels must stay under a quarter of the view's area, which rules out full-view
    // repaints.
    EXPECT_LT (repaints.areaInPixels(), static_cast<int64_t> (view.getWidth()) * view.getHeight() / 4);
}

INSTANTIATE_TEST_SUITE_P (
    Editing,
    PanelPointerMove,
    ::testing::Values (PointerMoveCase { "standardBrush", 1, false },
                       PointerMoveCase { "roller", 2, true }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

TEST_F (PanelTest, ChoosingABrushInTheDrawModeShowsItsCircleAtOnce)
{
    click ("drawEditor");
    // Roller at the default medium size: radius 25. Size id 1 makes it 15, and brush id 1
    // (standard) hides the circle.
    panel->handleBrushMenuResult (2);
    EXPECT_TRUE (panel->getVisualizer().isBrushCursorVisible());
    EXPECT_EQ (panel->getVisualizer().getBrushCursorRadius(), 25);
    panel->handleBrushSizeMenuResult (1);
    EXPECT_EQ (panel->getVisualizer().getBrushCursorRadius(), 15);
    panel->handleBrushMenuResult (1);
    EXPECT_FALSE (panel->getVisualizer().isBrushCursorVisible());
}

// A stroke painted with one brush, another brush chosen, then undo and redo.
struct BrushUndoCase
{
    const char* name;
    int paintBrush, paintSize; // menu ids
    // The brush and size chosen after the stroke.
    int nextBrush, nextSize; // 0: that menu is left alone
    BrushType shownType;
    BrushSize shownSize;
    // The radius the view must show after undo and redo.
    int cursorRadius; // 0: no circle
};

std::ostream& operator<< (std::ostream& os, const BrushUndoCase& c) { return os << c.name; }

class PanelBrushUndo : public PanelTest, public ::testing::WithParamInterface<BrushUndoCase>
{
protected:
    /** The brush on show paints: its radius and strategy are those the menus give for it. */
    void expectShownBrushPaints (const char* when)
    {
        // Labels any failure with "after undo" or "after redo".
        SCOPED_TRACE (when);
        const auto& c = GetParam();
        auto& brush = controller.getBrushSettings();
        EXPECT_EQ (panel->getBrushType(), c.shownType);
        EXPECT_EQ (panel->getBrushSize(), c.shownSize);
        EXPECT_EQ (brush.getType(), c.shownType);
        EXPECT_EQ (brush.getSize(), c.shownSize);

        // What the menus give for the brush on the buttons.
        transfer_function_editor::BrushSettings chosen;
        // A fresh BrushSettings built from the choice on the buttons gives the radius and strategy
        // that the menus produce for that choice.
        chosen.setType (panel->getBrushType());
        chosen.applySize (panel->getBrushSize());
        EXPECT_EQ (brush.getParameters().radius, chosen.getParameters().radius);
        // Compares the strategy types, so a brush that shows one type but paints with another
        // fails.
        EXPECT_EQ (typeid (brush.getStrategy()), typeid (chosen.getStrategy()));

        const auto& view = panel->getVisualizer();
        EXPECT_EQ (view.isBrushCursorVisible(), c.cursorRadius > 0);
        if (c.cursorRadius > 0)
        {
            EXPECT_EQ (view.getBrushCursorRadius(), c.cursorRadius);
        }
    }
};

TEST_P (PanelBrushUndo, TheBrushOnShowIsTheBrushThatPaints)
{
    const auto& c = GetParam();
    click ("drawEditor");
    panel->handleBrushMenuResult (c.paintBrush);
    panel->handleBrushSizeMenuResult (c.paintSize);
    undoManager.clearUndoHistory(); // the mode switch

    auto& view = panel->getVisualizer();
    const auto plot = view.getPlotArea();
    // Press and release at one point, 30% across and 10% down the plot: a one-point stroke,
    // recorded as a single transaction.
    mouse::press (view, { plot.getX() + plot.getWidth() * 0.3f, plot.getY() + plot.getHeight() * 0.1f });
    mouse::release (view, { plot.getX() + plot.getWidth() * 0.3f, plot.getY() + plot.getHeight() * 0.1f });
    ASSERT_EQ (history(), juce::StringArray ("Paint Stroke"));

    if (c.nextBrush != 0)
        panel->handleBrushMenuResult (c.nextBrush);
    if (c.nextSize != 0)
        panel->handleBrushSizeMenuResult (c.nextSize);

    // The expected shown brush is the one that painted, not the one chosen afterwards. For
    // example, the standard-then-roller case must show Standard with no circle after both undo and
    // redo.
    undo();
    expectShownBrushPaints ("after undo");
    redo();
    expectShownBrushPaints ("after redo");
}

INSTANTIATE_TEST_SUITE_P (
    Editing,
    PanelBrushUndo,
    ::testing::Values (BrushUndoCase { "standardThenRoller", 1, 2, 2, 0, BrushType::Standard, BrushSize::Medium, 0 },
                       BrushUndoCase { "largeRollerThenSmall", 2, 3, 0, 1, BrushType::Roller, BrushSize::Large, 35 },
                       BrushUndoCase { "sprayThenSmallTexture", 3, 2, 5, 1, BrushType::Spray, BrushSize::Medium, 25 }),
    [] (const auto& testInfo)
    { return std::string (testInfo.param.name); });

// ---- Pointer read-out -----------------------------------------------------------------------------

TEST_F (PanelTest, ThePointerReadoutShowsCurveCoordinatesOverTheViewOnly)
{
    auto& view = panel->getVisualizer();
    std::optional<juce::Point<float>> pointer;
    // The panel asks this source for the pointer's screen position; an empty optional means there
    // is no pointer.
    panel->setPointerSource ([&]
                             { return pointer; });
    const auto onScreen = [&] (juce::Point<float> local)
    { return view.localPointToGlobal (local); };

    EXPECT_EQ (panel->getPointerReadout(), "") << "no pointer";

    pointer = onScreen (view.getPlotArea().getCentre());
    // The plot's centre reads as 0, 0.
    EXPECT_EQ (panel->getPointerReadout(), "X: 0.00  Y: 0.00");

    const auto plot = view.getPlotArea();
    pointer = onScreen ({ plot.getX() + plot.getWidth() * 0.75f, plot.getY() });
    // Three quarters across the top edge: x = 2·0.75 - 1 = 0.50, and y = 1.00 at the top.
    EXPECT_EQ (panel->getPointerReadout(), "X: 0.50  Y: 1.00");

    // One pixel above the view gives no read-out, and neither does x equal to the width, the first
    // column past the right edge.
    pointer = onScreen ({ 10.0f, -1.0f });
    EXPECT_EQ (panel->getPointerReadout(), "") << "above the view";
    pointer = onScreen ({ static_cast<float> (view.getWidth()), 10.0f });
    EXPECT_EQ (panel->getPointerReadout(), "") << "right of the view";
}

TEST_F (PanelTest, ItsPointerSourceTellsTheHarmonicModeWhenThePointerHasLeftASlider)
{
    panel->setVisible (true);
    std::optional<juce::Point<float>> pointer;
    panel->setPointerSource ([&]
                             { return pointer; });

    auto& mode = panel->getCoordinator().getHarmonicMode();
    const auto& label = mode.getBalanceDisplay()->getLabel();
    auto& first = mode.getSlider (1);
    pointer = first.localPointToGlobal (first.getLocalBounds().getCentre().toFloat());
    // The enter event puts the slider's name in the balance label.
    mouse::enter (first, {});
    // Three hover-check intervals pass while the pointer source still reports the slider, so the
    // label stays.
    test_support::runMessageLoop (3 * HarmonicMode::hoverCheckIntervalMs);
    EXPECT_EQ (label.getText(), "Harmonic 1 Mix") << "the pointer is still on it";

    auto& view = panel->getVisualizer();
    // The pointer moves to the view without any exit event. Only the hover check, by polling the
    // pointer source, can restore the label within the 2000 ms allowed.
    pointer = view.localPointToGlobal (view.getLocalBounds().getCentre().toFloat());
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&]
                                                    { return label.getText() == "Harmonic Balance"; },
                                                    2000));
}

// ---- Display ticks --------------------------------------------------------------------------------

/** A display curve of 1024 values: a tanh of some drive. */
std::vector<double> curveOf (double drive)
{
    std::vector<double> values (1024);
    // Index 0..1023 maps to -1..1, so the first value is tanh(-drive) and the last is tanh(drive).
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = std::tanh (drive * (static_cast<double> (i) / 1023.0 * 2.0 - 1.0));
    return values;
}

class PanelDisplay : public PanelTest
{
protected:
    PanelDisplay()
    {
        panel->setVisible (true);
        panel->setInputMeterEnabled (true);
        panel->getVisualizer().setInputLevelEnabled (true);
        // Shows curve and level once, so each test starts from a display already up to date.
        panel->updateDisplay (curve, 0.5);
    }

    std::vector<double> curve = curveOf (2.0);
};

TEST_F (PanelDisplay, AnIdleTickDrawsNothingAndAllocatesNothing)
{
    RepaintCounter repaints (*panel);
    const test_support::ScopedAllocationCounter allocations;

    // The same curve and level fifty times: no change to draw.
    for (int tick = 0; tick < 50; ++tick)
        panel->updateDisplay (curve, 0.5);

    EXPECT_EQ (repaints.count(), 0);
    EXPECT_EQ (allocations.getAllocationCount(), 0u);
}

TEST_F (PanelDisplay, ACurveOrLevelChangeRepaintsTheViewAloneWithoutAllocating)
{
    RepaintCounter rowRepaints (panel->getButtonRow());
    RepaintCounter panelRepaints (*panel); // after the row's, whose probe repaints the row once
    const auto next = curveOf (3.0);
    auto& view = panel->getVisualizer();

    {
        const test_support::ScopedAllocationCounter allocations;
        panel->updateDisplay (next, 0.5);
        panel->updateDisplay (next, 0.7);
        // Two ticks: a new curve, then a new level with the same curve.
        EXPECT_EQ (allocations.getAllocationCount(), 0u);
    }

    EXPECT_EQ (panelRepaints.count(), 3) << "one repaint of the view for the curve, one for each edge of the highlight";
    EXPECT_EQ (rowRepaints.count(), 0);
    ASSERT_EQ (view.getCurveValues().size(), 1024u);
    // The view stores each value as (value + 1) / 2, the curve's -1..1 range mapped to 0..1.
    EXPECT_FLOAT_EQ (view.getCurveValues()[1023], static_cast<float> ((next[1023] + 1.0) / 2.0));
    EXPECT_EQ (view.getInputLevel(), 0.7);
}

TEST_F (PanelDisplay, AFallingMeterStopsRepaintingOnceItsHighlightStopsChanging)
{
    RepaintCounter repaints (*panel);

    // Below 0.01 the highlight adds no colour, above 1 it covers the whole curve.
    for (const double level : { 0.009, 0.004, 0.0001, 1e-30 })
        panel->updateDisplay (curve, level);
    // All four levels fall below 0.01, where the highlight adds nothing, so only the first one
    // changes what is drawn.
    EXPECT_EQ (repaints.count(), 2) << "once, when the highlight went out (both its edges)";

    repaints.reset();
    // All above 1, where the highlight already covers the curve, so only the first one repaints.
    for (const double level : { 1.2, 1.5, 1.1 })
        panel->updateDisplay (curve, level);
    EXPECT_EQ (repaints.count(), 2) << "once, when the highlight covered everything (both its edges)";
    // The level is still stored even when no repaint follows.
    EXPECT_EQ (panel->getVisualizer().getInputLevel(), 1.1);
}

TEST_F (PanelDisplay, WithTheMeterOffTheLevelIsLeftAlone)
{
    // With the meter off, ticks do not pass the level on: the view keeps the 0.5 from the
    // constructor and nothing repaints.
    panel->setInputMeterEnabled (false);
    RepaintCounter repaints (*panel);

    panel->updateDisplay (curve, 0.9);

    EXPECT_EQ (panel->getVisualizer().getInputLevel(), 0.5);
    EXPECT_EQ (repaints.count(), 0);
}

TEST_F (PanelDisplay, SplineTicksMoveTheHandlesOnlyWhenTheAnchorsChange)
{
    click ("splineEditor");
    auto& view = panel->getVisualizer();
    auto& spline = panel->getCoordinator().getSplineMode();
    panel->updateDisplay (curve, 0.5);
    const auto anchors = model().getSplineLayer().getAnchors();
    // At least three anchors, so anchor 1 is an inner one that can be moved.
    ASSERT_GE (anchors.size(), 3u);
    ASSERT_EQ (view.getAnchorCollection()->getNumHandles(), static_cast<int> (anchors.size()));

    // A selected anchor: every tick hands the selection to the handles again.
    transfer_function_editor::SplineStateUpdate selection;
    selection.flags = transfer_function_editor::SplineStateUpdate::SelectionChanged;
    selection.selectedIds = { spline.getAnchorId (1) };
    // Sends the spline mode's selection update through its callback, as a click on anchor 1 would.
    spline.onStateUpdate (selection);
    // One tick applies the selection before counting begins.
    panel->updateDisplay (curve, 0.5);
    RepaintCounter repaints (*panel);
    {
        const test_support::ScopedAllocationCounter allocations;
        for (int tick = 0; tick < 20; ++tick)
            panel->updateDisplay (curve, 0.5);
        EXPECT_EQ (allocations.getAllocationCount(), 0u);
    }
    EXPECT_EQ (repaints.count(), 0);

    // An anchor moved elsewhere (an undo, a drag): the next tick moves its handle.
    auto moved = anchors;
    moved[1].y += 0.2;
    // Tangents are computed again from the moved positions, as the other edits do.
    dsp_core::SplineFitter::computeTangents (moved, {});
    model().getSplineLayer().setAnchors (moved);
    // The version bump marks the model changed; the anchors alone are set without it.
    model().bumpVersion();
    auto& handle = view.getAnchorCollection()->getHandle (1);
    const auto before = handle.getBounds();

    {
        const test_support::ScopedAllocationCounter allocations;
        panel->updateDisplay (curve, 0.5);
        EXPECT_EQ (allocations.getAllocationCount(), 0u);
    }
    // A higher curve value means a smaller pixel y, so the handle moves up.
    EXPECT_LT (handle.getY(), before.getY());
    // Refreshing the handle's position keeps its selection.
    EXPECT_TRUE (handle.isSelected());
}

} // namespace
