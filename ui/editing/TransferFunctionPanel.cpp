/*
 * Hosts the transfer-function curve view, a row of mode and option buttons, and the component of
 * the current editing mode. The constructor builds a ModeCoordinator over the view and registers
 * it with the controller. It also installs controller callbacks and a symmetry listener that keep
 * the buttons in step with the model; the destructor removes every one before resetting the
 * coordinator. User mode switches go through the coordinator, then updateModeButtons resyncs the
 * toggles, re-parents the mode component, sets which options show and lays out again. Option menus
 * answer asynchronously into member handlers. updateDisplay feeds the engine's curve and input
 * level to the view and refreshes the coordinator's anchors.
 */
#include "ui/editing/TransferFunctionPanel.h"

#include "ui/theme/Artwork.h"
#include "ui/theme/StyleBuilders.h"
#include "ui/widgets/KeyboardFocus.h"
#include "ui/widgets/PanelOutline.h"

#include <algorithm>
#include <cmath>

namespace transfer_function_editor
{
namespace
{
    // The radio group shared by the four mode buttons, so pressing one releases the others.
    constexpr int modeButtonGroup = 1;
    // In plot fractions; updateGridControls replaces it with half the controller's grid step.
    constexpr double initialGridSpacing = 0.1;
    // The tolerance for matching the grid step to a named preset in updateGridControls.
    constexpr double stepTolerance = 1.0e-9;

    // The icon, tooltip and menu text of one brush choice. The tables below are indexed by enum
    // value and their menu ids are index + 1, so their order must follow the enums.
    struct BrushLook
    {
        ui_core::Icon icon;
        const char* tooltip;
        const char* menuText;
    };

    // By BrushType value.
    constexpr BrushLook brushLooks[] {
        { ui_core::Icon::paintbrush, "Brush: Standard", "Brush" },
        { ui_core::Icon::paintRoller, "Brush: Roller (smoothing)", "Roller" },
        { ui_core::Icon::sprayCan, "Brush: Spray (Perlin waves)", "Spray" },
        { ui_core::Icon::smudge, "Brush: Smudge (uniform noise)", "Smudge" },
        { ui_core::Icon::texture, "Brush: Texture (Perlin noise)", "Texture" },
    };

    // By BrushSize value.
    constexpr BrushLook brushSizeLooks[] {
        { ui_core::Icon::brushSizeSmall, "Size: Small", "Small" },
        { ui_core::Icon::brushSizeMedium, "Size: Medium", "Medium" },
        { ui_core::Icon::brushSizeLarge, "Size: Large", "Large" },
    };

    // The same order as the coarse, fine and ultrafine steps listed in each steps array, with menu
    // ids 1 to 3.
    constexpr const char* gridSizeNames[] { "Coarse", "Fine", "Ultrafine" };

    const juce::String gridTooltipPrefix { "Grid size: " };

    /** The brush circle's radius in pixels for a brush radius in table samples. */
    int brushCursorRadiusFor (int samples) noexcept
    {
        if (samples >= 400)
            return 35;
        if (samples >= 200)
            return 25;
        if (samples >= 100)
            return 15;
        if (samples >= 32)
            return 12;
        return 8;
    }

    // Falls back to a scale of 1 when there is no primary display.
    float mainDisplayScale()
    {
        const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
        return display != nullptr ? static_cast<float> (display->scale) : 1.0f;
    }
} // namespace

TransferFunctionPanel::TransferFunctionPanel (Controller& controllerToUse)
    : controller (controllerToUse)
{
    visualizer.setGridSpacing (initialGridSpacing);
    visualizer.setStyle (ui_core::makeVisualiserStyle());
    addAndMakeVisible (visualizer);

    // The coordinator needs the view, so it is built after the view is styled and added.
    coordinator = std::make_unique<ModeCoordinator> (controller, &visualizer);
    controller.setModeCoordinator (coordinator.get());

    controller.onSplineLayerChanged = [this] (bool active)
    { handleSplineLayerChanged (active); };

    setupEditingModeButtons();
    setupEditorOptionButtons();

    // Every fill, border and shadow opacity is 0, so the row is see-through and the panel's own
    // background shows behind the buttons.
    buttonRow.setStyle ({ .rowHeight = 32,
                          .leftButtonSize = 30,
                          .rightButtonSize = 24,
                          .leftSpacing = 6,
                          .rightSpacing = 2,
                          .groupGap = 8,
                          .padding = 6,
                          .fillColour = juce::Colour::fromHSV (0.0167f, 0.02f, 0.08f, 1.0f),
                          .fillOpacity = 0.0f,
                          .borderColour = juce::Colour::fromHSV (0.0167f, 0.03f, 0.2f, 1.0f),
                          .borderOpacity = 0.0f,
                          .borderThickness = 0.0f,
                          .cornerRadius = 8.0f,
                          .shadowOpacity = 0.0f,
                          .shadowRadius = 0,
                          .shadowOffsetY = 0 });
    buttonRow.repaint();
    addAndMakeVisible (buttonRow);
    // Both groups must already be filled in by the two setup calls above.
    buttonRow.setGroups (modeButtonOrder, optionButtonOrder);

    // Adds only the starting mode's component; the coordinator may return none.
    if (auto* mode = coordinator->getMode (coordinator->getEditingMode()))
        addAndMakeVisible (*mode);

    visualizer.setOnMouseEvent ([this] (const juce::MouseEvent& e, const juce::String& name)
                                { coordinator->handleVisualizerMouseEvent (e, name); });
    // Until the first updateDisplay the view shows the straight line from (-1, -1) to (1, 1).
    visualizer.setCurve ({ { -1.0, -1.0 }, { 1.0, 1.0 } });

    // Also resets the grid to coarse unless the starting mode is Spline, and sets the brush
    // cursor.
    updateOptionVisibility();
}

// Clears each callback and listener the panel installed, so the controller never calls into a
// destroyed panel.
TransferFunctionPanel::~TransferFunctionPanel()
{
    controller.onSplineLayerChanged = nullptr;
    controller.onGridSettingsChanged = nullptr;
    controller.onNormalizationChanged = nullptr;
    controller.onBrushSettingsChanged = nullptr;
    controller.setModeCoordinator (nullptr);
    controller.removeSymmetrySettingsListener (this);
    visualizer.setOnMouseEvent (nullptr);

    // The coordinator unwires the spline mode from the view, so it goes while the view exists.
    coordinator.reset();
}

//==============================================================================
void TransferFunctionPanel::setupEditingModeButtons()
{
    struct ModeButton
    {
        ui_core::IconButton& button;
        ui_core::Icon icon;
        const char* tooltip;
    };

    // Holds references to the members, so the setup below configures the buttons themselves.
    const ModeButton buttons[] {
        { drawButton, ui_core::Icon::paintbrush, "Draw Mode - Draw transfer function with precise line segments" },
        { harmonicButton, ui_core::Icon::harmonicSliders, "Harmonic Mode - Adjust individual harmonic coefficients" },
        { splineButton, ui_core::Icon::splineCurve, "Spline Mode - Edit transfer function using control points and curves" },
        { equationButton, ui_core::Icon::equation, "Equation Mode - Define transfer function using mathematical expressions" },
    };

    const auto modeStyle = ui_core::makeModeButtonStyle();
    for (const auto& b : buttons)
    {
        b.button.setIcon (ui_core::getIconSvg (b.icon));
        b.button.setStyle (modeStyle);
        b.button.setTooltip (b.tooltip);
        b.button.setClickingTogglesState (true);
        b.button.setRadioGroupId (modeButtonGroup);
        ui_core::keepKeyboardFocusOff (b.button); // the keys stay with the mode
        addAndMakeVisible (b.button);
    }
    // Only the starting look; syncModeButtonToggles later sets all four toggles from the
    // coordinator's mode.
    harmonicButton.setToggleState (true, juce::dontSendNotification);

    drawButton.onClick = [this]
    { switchModeForUser (EditingMode::Draw, "Switch to Paint Mode"); };
    harmonicButton.onClick = [this]
    { switchModeForUser (EditingMode::Harmonic, "Switch to Harmonic Mode"); };
    splineButton.onClick = [this]
    { enterSplineModeForUser(); };
    equationButton.onClick = [this]
    { switchModeForUser (EditingMode::Equation, "Switch to Equation Mode"); };

    // The left group's order in the button row; findButton searches it too.
    modeButtonOrder = { &harmonicButton, &splineButton, &drawButton, &equationButton };
}

void TransferFunctionPanel::setupEditorOptionButtons()
{
    const auto optionStyle = ui_core::makeOptionButtonStyle();
    // The common setup for every option button: icon, style, tooltip, toggle behaviour and focus.
    const auto setUp = [&] (ui_core::IconButton& button, ui_core::Icon icon, const juce::String& tooltip, bool toggles)
    {
        button.setIcon (ui_core::getIconSvg (icon));
        button.setStyle (optionStyle);
        button.setTooltip (tooltip);
        button.setClickingTogglesState (toggles);
        ui_core::keepKeyboardFocusOff (button); // the keys stay with the mode
        addAndMakeVisible (button);
    };

    setUp (normalizationButton, ui_core::Icon::normalize, "Auto-normalize - Automatically scale output to prevent clipping", true);
    // Overwritten below from the model once the callbacks are installed.
    normalizationButton.setToggleState (true, juce::dontSendNotification);
    normalizationButton.onClick = [this]
    { controller.setNormalizationEnabledWithUndo (normalizationButton.getToggleState(), {}); };

    // Ctrl+G is the editor's key for it on this platform.
    setUp (snapButton, ui_core::Icon::magnet, "Snap to grid (Ctrl+G)", true);
    snapButton.onClick = [this]
    { controller.setGridSnapEnabledWithUndo (snapButton.getToggleState(), {}); };

    // A placeholder tooltip: updateGridControls below replaces it when the step matches a preset.
    setUp (gridSizeButton, ui_core::Icon::grid, gridTooltipPrefix + "Fine", false);
    gridSizeButton.onClick = [this]
    { showGridSizeMenu(); };

    // The first brush entry and the second size entry must match the type and size that the panel
    // applies to the controller below.
    setUp (brushButton, brushLooks[0].icon, brushLooks[0].tooltip, false);
    brushButton.onClick = [this]
    { showBrushMenu(); };

    setUp (brushSizeButton, brushSizeLooks[1].icon, brushSizeLooks[1].tooltip, false);
    brushSizeButton.onClick = [this]
    { showBrushSizeMenu(); };

    const auto menuStyle = ui_core::makePopupMenuStyle();
    // All four menus share one style but each has its own look-and-feel object.
    for (auto* menuLook : { &gridMenuLookAndFeel, &brushMenuLookAndFeel, &brushSizeMenuLookAndFeel, &magicMenuLookAndFeel })
        menuLook->setStyle (menuStyle);

    controller.onGridSettingsChanged = [this]
    { updateGridControls(); };

    // Every new editor starts with the standard brush at medium size.
    auto& brush = controller.getBrushSettings();
    // Overrides whatever brush the controller's settings held with the panel's own defaults.
    brush.setType (currentBrushType);
    brush.applySize (currentBrushSize);

    controller.onBrushSettingsChanged = [this]
    { showRestoredBrush(); };

    controller.onNormalizationChanged = [this]
    { updateNormalizationButton(); };

    normalizationButton.setToggleState (controller.getModel().isNormalizationEnabled(), juce::dontSendNotification);
    snapButton.setToggleState (controller.getGridSnapSettings().enabled, juce::dontSendNotification);
    // Disabled until the spline layer becomes active; handleSplineLayerChanged and
    // updateOptionVisibility enable it.
    snapButton.setEnabled (false);
    updateGridControls();

    setUp (oddSymmetryButton, ui_core::Icon::oddSymmetry, "Odd Symmetry: f(-x) = -f(x)", true);
    oddSymmetryButton.onClick = [this]
    { controller.setOddSymmetryEnabledWithUndo (oddSymmetryButton.getToggleState(), {}); };
    // Paired with removeSymmetrySettingsListener in the destructor.
    controller.addSymmetrySettingsListener (this);
    oddSymmetryButton.setToggleState (controller.isOddSymmetryEnabled(), juce::dontSendNotification);

    setUp (magicCommandsButton, ui_core::Icon::magicWand, "Magic Commands", false);
    magicCommandsButton.onClick = [this]
    { showMagicCommandsMenu(); };

    optionButtonOrder = { &brushButton, &brushSizeButton, &magicCommandsButton, &snapButton, &normalizationButton, &gridSizeButton, &oddSymmetryButton };
}

// Matches component names across both groups and returns null when none matches; every entry in
// these groups is an IconButton, which the cast relies on.
ui_core::IconButton* TransferFunctionPanel::findButton (const juce::String& name) noexcept
{
    for (auto* group : { &modeButtonOrder, &optionButtonOrder })
        for (auto* c : *group)
            if (c->getName() == name)
                return static_cast<ui_core::IconButton*> (c);
    return nullptr;
}

//==============================================================================
void TransferFunctionPanel::switchModeForUser (EditingMode mode, const juce::String& description)
{
    // While restoring, or when the mode is unchanged, nothing is switched.
    if (controller.isRestoring() || coordinator->getEditingMode() == mode)
    {
        // The click toggled the button; it goes back to showing the mode that stays.
        syncModeButtonToggles();
        return;
    }

    // The coordinator records the switch under the description; the panel then follows.
    coordinator->setEditingModeForUser (mode, description);
    updateModeButtons();
}

void TransferFunctionPanel::enterSplineModeForUser()
{
    if (controller.isRestoring() || coordinator->getEditingMode() == EditingMode::Spline)
    {
        syncModeButtonToggles();
        return;
    }

    // The buttons follow through the spline-layer callback the controller calls inside this step.
    controller.enterSplineMode ("Enter Spline Mode");
}

// No notification is sent, so setting a toggle never runs its onClick.
void TransferFunctionPanel::syncModeButtonToggles()
{
    const auto mode = coordinator->getEditingMode();
    drawButton.setToggleState (mode == EditingMode::Draw, juce::dontSendNotification);
    harmonicButton.setToggleState (mode == EditingMode::Harmonic, juce::dontSendNotification);
    splineButton.setToggleState (mode == EditingMode::Spline, juce::dontSendNotification);
    equationButton.setToggleState (mode == EditingMode::Equation, juce::dontSendNotification);
}

// The mode component must be re-parented before resized places it, and the focus goes to the mode
// last, after the layout.
void TransferFunctionPanel::updateModeButtons()
{
    syncModeButtonToggles();
    updateModeComponent();
    updateOptionVisibility();

    // On entering Harmonic mode, the sliders are read back from the model.
    if (coordinator->getEditingMode() == EditingMode::Harmonic)
        coordinator->getHarmonicMode().syncSlidersFromModel();

    repaint();
    resized();

    // Placing the mode's component anew takes the keys from it; they go back to the mode.
    coordinator->focusCurrentMode();
}

// Removes any mode component parented here, then adds the current one.
void TransferFunctionPanel::updateModeComponent()
{
    for (const auto mode : { EditingMode::Draw, EditingMode::Harmonic, EditingMode::Spline, EditingMode::Equation })
        if (auto* component = coordinator->getMode (mode); component != nullptr && component->getParentComponent() == this)
            removeChildComponent (component);

    // The painting mode has nothing to show: it works through the curve view.
    const auto current = coordinator->getEditingMode();
    if (current == EditingMode::Harmonic || current == EditingMode::Spline || current == EditingMode::Equation)
        addAndMakeVisible (*coordinator->getMode (current));
}

// Draw mode shows the brush and size buttons; Harmonic and Equation show normalisation; Spline
// shows snap and grid size; Equation also shows the magic commands; odd symmetry always shows.
void TransferFunctionPanel::updateOptionVisibility()
{
    const auto mode = coordinator->getEditingMode();
    const bool draw = mode == EditingMode::Draw;
    const bool harmonic = mode == EditingMode::Harmonic;
    const bool spline = mode == EditingMode::Spline;
    const bool equation = mode == EditingMode::Equation;

    brushButton.setVisible (draw);
    brushSizeButton.setVisible (draw);
    normalizationButton.setVisible (harmonic || equation);
    snapButton.setVisible (spline);
    snapButton.setEnabled (spline);
    gridSizeButton.setVisible (spline);
    magicCommandsButton.setVisible (equation);
    oddSymmetryButton.setVisible (true);

    // Outside the spline mode the grid returns to coarse, as a setting rather than an edit.
    auto& grid = controller.getGridSnapSettings();
    // Assigns the step directly, with no undo, then fires the grid callback by hand so
    // updateGridControls still runs.
    if (! spline && grid.step != grid.coarse)
    {
        grid.step = grid.coarse;
        if (controller.onGridSettingsChanged != nullptr)
            controller.onGridSettingsChanged();
    }

    buttonRow.updateLayout();
    updateBrushCursor();
}

// A grid step of 0.2 gives a view spacing of 0.1, ten cells across the plot. A step that matches
// no preset within 1e-9 leaves the tooltip as it was.
void TransferFunctionPanel::updateGridControls()
{
    const auto& grid = controller.getGridSnapSettings();
    snapButton.setToggleState (grid.enabled, juce::dontSendNotification);

    // The step is in curve units over the span 2, the view's spacing in plot fractions.
    visualizer.setGridSpacing (grid.step * 0.5);

    const double steps[] { grid.coarse, grid.fine, grid.ultrafine };
    for (size_t i = 0; i < std::size (steps); ++i)
        if (std::abs (grid.step - steps[i]) < stepTolerance)
        {
            gridSizeButton.setTooltip (gridTooltipPrefix + gridSizeNames[i]);
            break;
        }
}

void TransferFunctionPanel::updateNormalizationButton()
{
    normalizationButton.setToggleState (controller.getModel().isNormalizationEnabled(), juce::dontSendNotification);
}

void TransferFunctionPanel::symmetrySettingsChanged()
{
    oddSymmetryButton.setToggleState (controller.isOddSymmetryEnabled(), juce::dontSendNotification);
}

// A deactivated layer only disables snapping. An activated one switches the registered coordinator
// without the undoable user path, then updates the buttons as a user switch would.
void TransferFunctionPanel::handleSplineLayerChanged (bool active)
{
    if (! active)
    {
        snapButton.setEnabled (false);
        return;
    }

    if (auto* registered = controller.getModeCoordinator())
        registered->setEditingMode (EditingMode::Spline);
    updateModeButtons();
    snapButton.setEnabled (true);
}

//==============================================================================
void TransferFunctionPanel::updateBrushButton()
{
    // Indexes the table by the enum's value.
    const auto& look = brushLooks[static_cast<size_t> (currentBrushType)];
    brushButton.setIcon (ui_core::getIconSvg (look.icon));
    brushButton.setTooltip (look.tooltip);
    brushButton.repaint();
}

void TransferFunctionPanel::updateBrushSizeButton()
{
    const auto& look = brushSizeLooks[static_cast<size_t> (currentBrushSize)];
    brushSizeButton.setIcon (ui_core::getIconSvg (look.icon));
    brushSizeButton.setTooltip (look.tooltip);
    brushSizeButton.repaint();
}

// Reads type and size back from the controller after it reports a brush change, then refreshes
// both buttons and the cursor.
void TransferFunctionPanel::showRestoredBrush()
{
    const auto& brush = controller.getBrushSettings();
    currentBrushType = brush.getType();
    currentBrushSize = brush.getSize();
    updateBrushButton();
    updateBrushSizeButton();
    updateBrushCursor();
}

// The cursor shows only in Draw mode with a brush other than Standard.
void TransferFunctionPanel::updateBrushCursor()
{
    const bool visible = coordinator->getEditingMode() == EditingMode::Draw && currentBrushType != BrushType::Standard;
    visualizer.setBrushCursorVisible (visible);
    if (! visible)
        return;

    const bool measurable = visualizer.getWidth() > 0 && controller.getModel().getTableSize() > 0;
    // The radius stays 0 until the view has a width and the model has a table.
    visualizer.setBrushCursorRadius (measurable ? brushCursorRadiusFor (controller.getBrushSettings().getParameters().radius) : 0);
}

//==============================================================================
juce::PopupMenu TransferFunctionPanel::createGridSizeMenu() const
{
    // Ticks the item whose step equals the current step exactly; item ids are index + 1.
    const auto& grid = controller.getGridSnapSettings();
    const double steps[] { grid.coarse, grid.fine, grid.ultrafine };

    juce::PopupMenu menu;
    for (int i = 0; i < 3; ++i)
        menu.addItem (i + 1, gridSizeNames[i], true, grid.step == steps[i]);
    return menu;
}

juce::PopupMenu TransferFunctionPanel::createBrushMenu() const
{
    juce::PopupMenu menu;
    for (int i = 0; i < static_cast<int> (std::size (brushLooks)); ++i)
        menu.addItem (i + 1, brushLooks[i].menuText, true, i == static_cast<int> (currentBrushType));
    return menu;
}

juce::PopupMenu TransferFunctionPanel::createBrushSizeMenu() const
{
    juce::PopupMenu menu;
    for (int i = 0; i < static_cast<int> (std::size (brushSizeLooks)); ++i)
        menu.addItem (i + 1, brushSizeLooks[i].menuText, true, i == static_cast<int> (currentBrushSize));
    return menu;
}

// The item ids are the executor's command values, and the handler passes the result straight to
// executeCommand.
juce::PopupMenu TransferFunctionPanel::createMagicCommandsMenu() const
{
    using Command = Services::MagicCommandExecutor;
    juce::PopupMenu menu;
    menu.addItem (Command::invert, "Invert");
    menu.addItem (Command::removeDCInstantaneous, "Remove DC (Instantaneous)");
    menu.addItem (Command::removeDCSteadyState, "Remove DC (Steady State)");
    menu.addItem (Command::normalize, "Normalize");
    return menu;
}

// Each show function pairs a fresh menu with its own look-and-feel, anchor button and result
// handler.
void TransferFunctionPanel::showGridSizeMenu() { showMenu (createGridSizeMenu(), gridMenuLookAndFeel, gridSizeButton, &TransferFunctionPanel::handleGridSizeMenuResult); }
void TransferFunctionPanel::showBrushMenu() { showMenu (createBrushMenu(), brushMenuLookAndFeel, brushButton, &TransferFunctionPanel::handleBrushMenuResult); }
void TransferFunctionPanel::showBrushSizeMenu() { showMenu (createBrushSizeMenu(), brushSizeMenuLookAndFeel, brushSizeButton, &TransferFunctionPanel::handleBrushSizeMenuResult); }
void TransferFunctionPanel::showMagicCommandsMenu() { showMenu (createMagicCommandsMenu(), magicMenuLookAndFeel, magicCommandsButton, &TransferFunctionPanel::handleMagicCommandsMenuResult); }

void TransferFunctionPanel::showMenu (const juce::PopupMenu& menu, ui_core::ComboBoxPopupLookAndFeel& menuLook, juce::Component& target, MenuResultHandler handler)
{
    // A copy, so the const menu can be given its look-and-feel.
    auto shown = menu;
    shown.setLookAndFeel (&menuLook);

    // The menu may answer after the panel is gone.
    shown.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&target),
                         [panel = juce::Component::SafePointer<TransferFunctionPanel> (this), handler] (int result)
                         {
                             // The SafePointer is null once the panel is deleted; the result is
                             // then dropped.
                             if (panel != nullptr)
                                 (panel.getComponent()->*handler) (result);
                         });
}

// Menu ids were given as index + 1, so itemId - 1 picks the step and the name; ids outside
// gridCoarse..gridUltrafine change nothing.
void TransferFunctionPanel::handleGridSizeMenuResult (int itemId)
{
    if (itemId < gridCoarse || itemId > gridUltrafine)
        return;

    const auto& grid = controller.getGridSnapSettings();
    const double steps[] { grid.coarse, grid.fine, grid.ultrafine };
    const auto name = juce::String (gridSizeNames[itemId - 1]);

    controller.setGridStepWithUndo (steps[itemId - 1], "Set Grid: " + name); // its callback updates the tooltip
}

void TransferFunctionPanel::handleBrushMenuResult (int itemId)
{
    // Rejects 0, which a dismissed menu returns, and any id past the table; id 2, for example,
    // selects the second brush.
    if (itemId <= 0 || itemId > static_cast<int> (std::size (brushLooks)))
        return;

    currentBrushType = static_cast<BrushType> (itemId - 1);
    updateBrushButton();
    // The cursor update comes after the settings change, because it reads the brush radius from
    // them.
    controller.getBrushSettings().setType (currentBrushType);
    updateBrushCursor();
}

void TransferFunctionPanel::handleBrushSizeMenuResult (int itemId)
{
    if (itemId <= 0 || itemId > static_cast<int> (std::size (brushSizeLooks)))
        return;

    currentBrushSize = static_cast<BrushSize> (itemId - 1);
    updateBrushSizeButton();
    controller.getBrushSettings().applySize (currentBrushSize);
    updateBrushCursor();
}

void TransferFunctionPanel::handleMagicCommandsMenuResult (int itemId)
{
    // A refused command is reported as a refused expression is: the commands belong to the equation mode.
    const auto refusal = magicCommands.executeCommand (itemId);
    // An empty refusal means the command ran; a refusal is shown only when the equation mode has
    // an error display.
    if (auto& equation = coordinator->getEquationMode(); refusal.isNotEmpty() && equation.showError != nullptr)
        equation.showError (refusal);
}

//==============================================================================
void TransferFunctionPanel::setLayout (const Layout& newLayout)
{
    // An equal layout causes neither a relayout nor a repaint.
    if (newLayout == layout)
        return;

    layout = newLayout;
    resized();
    repaint();
}

// The corner radius is capped at half of each side. Only the top corners are rounded; the shadow
// is drawn first and the fill over it.
void TransferFunctionPanel::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto cx = juce::jmin (bounds.getWidth() * 0.5f, layout.cornerRadius);
    const auto cy = juce::jmin (bounds.getHeight() * 0.5f, layout.cornerRadius);

    juce::Path outline;
    outline.addRoundedRectangle (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), cx, cy, true, true, false, false);

    shadow.draw (g, outline, layout.shadowOpacity, layout.shadowRadius, layout.shadowOffsetY);
    ui_panels::fillOutline (g, outline, layout.backgroundColour, layout.backgroundOpacity);
}

// For a 300 px height with padding 6, the row sits at y 6 and is 32 high, then a 6 px gap puts y
// at 44. A harmonicRowHeight of 100 would then place the row at 44 and move y to 150. Draw and
// Spline place no row.
void TransferFunctionPanel::resized()
{
    const int p = layout.padding;
    const int innerWidth = juce::jmax (0, getWidth() - 2 * p);
    const int innerHeight = juce::jmax (0, getHeight() - 2 * p);
    const int rowHeight = juce::jmin (innerHeight, 32);
    buttonRow.setBounds (p, p, innerWidth, rowHeight);

    int y = p + rowHeight;
    int remaining = innerHeight - rowHeight;
    const int gap = juce::jmin (remaining, p);
    y += gap;
    remaining -= gap;

    const auto mode = coordinator->getEditingMode();
    const auto placeRow = [&] (int rowLimit)
    {
        const int h = juce::jmin (remaining, rowLimit);
        coordinator->getMode (mode)->setBounds (p, y, innerWidth, h);
        y += h + juce::jmin (remaining - h, p);
    };
    if (mode == EditingMode::Harmonic)
        placeRow (layout.harmonicRowHeight);
    else if (mode == EditingMode::Equation)
        placeRow (layout.equationRowHeight);

    const int top = y + layout.visualiserTopOffset;
    // The view spans the full width and stops 4 px above the panel's bottom, drawn over any mode
    // row.
    visualizer.setBounds (0, top, getWidth(), getHeight() - top - 4);
    visualizer.toFront (false);

    if (mode == EditingMode::Spline)
    {
        // The spline mode's own layer lies exactly over the view and takes the mouse; the keys are
        // handed to it with the mode buttons (updateModeButtons), not on every layout.
        auto& spline = coordinator->getSplineMode();
        spline.setBounds (visualizer.getBounds());
        spline.toFront (false);
        spline.setVisualizerBounds (visualizer.getBounds().toFloat(), visualizer.getPlotArea());
        // An 8 px pick radius, scaled by the primary display's scale.
        spline.setHitRadius (8.0f * mainDisplayScale());
    }

    updateBrushCursor();
}

//==============================================================================
void TransferFunctionPanel::updateDisplay (std::span<const double> curve, double inputLevel)
{
    // Filled in place: after the first tick the buffer has its size and nothing is allocated.
    curvePoints.resize (curve.size());
    // A single point divides by 1 rather than 0. Five points map to x values -1, -0.5, 0, 0.5 and
    // 1.
    const double last = curve.size() > 1 ? static_cast<double> (curve.size() - 1) : 1.0;
    for (size_t i = 0; i < curve.size(); ++i)
        curvePoints[i] = { static_cast<double> (i) / last * 2.0 - 1.0, curve[i] };

    // Each of these repaints the view only when what it draws changes.
    visualizer.setCurve (curvePoints);
    if (inputMeterEnabled)
        visualizer.setInputLevel (inputLevel < 0.0 ? 0.0 : juce::jmin (1.5, inputLevel));
    // Runs after the curve is set, so the anchors follow the new curve.
    coordinator->refreshDisplayAnchors();
}

//==============================================================================
void TransferFunctionPanel::setPointerSource (ui_core::ScreenPointerSource source)
{
    // The harmonic mode gets its copy before the source is moved into the member.
    coordinator->getHarmonicMode().setPointerSource (source);
    pointerSource = std::move (source);
}

juce::String TransferFunctionPanel::getPointerReadout() const
{
    // The pointer comes in screen coordinates; it is converted into the view's coordinates below.
    const auto pointer = pointerSource != nullptr ? pointerSource() : std::nullopt;
    if (! pointer.has_value())
        return {};

    const auto local = visualizer.getLocalPoint (nullptr, pointer->roundToInt());
    // The readout is empty whenever the pointer is outside the curve view.
    if (local.x < 0 || local.y < 0 || local.x >= visualizer.getWidth() || local.y >= visualizer.getHeight())
        return {};

    // Rounded first, so a value just below zero reads 0.00 rather than -0.00.
    const auto shown = [] (double v)
    {
        const auto rounded = std::round (v * 100.0) / 100.0;
        // For example, -0.004 rounds to -0.0; it compares equal to 0.0 and is replaced by positive
        // zero.
        return rounded == 0.0 ? 0.0 : rounded;
    };
    const auto value = visualizer.curvePointAt (local);
    return juce::String::formatted ("X: %.2f  Y: %.2f", shown (value.x), shown (value.y));
}

} // namespace transfer_function_editor
