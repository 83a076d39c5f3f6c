// The editor window around the settings strip: header, curve panel, help line, overlay, keys,
// undo state and the display feed.
#include "ui/editor/PluginProcessorEditor.h"

#include "ui/theme/ThemeTokens.h"
#include "ui/theme/TypeScale.h"
#include "ui/widgets/KeyboardFocus.h"

#include <span>

namespace
{
using transfer_function_editor::EditingMode;

// The span built in updateVisualizer reads exactly this many values from the visualiser curve
// pointer, so it must match the size the engine fills.
constexpr int displayPoints = dsp_core::TransferFunctionEngine::displayCurveSize;
// While the logo is held, the logo state is polled every 16 ms, about 62 times a second.
constexpr int logoCheckIntervalMs = 16;
// Each updateVisualizer call counts as one tick, so a new peak is drawn unchanged for 12 calls
// before it starts to fall.
constexpr int meterHoldTicksAfterPeak = 12;
// After the hold, each tick removes this fraction of the remaining level: from 1.0 one tick leaves
// 0.92, and two leave 0.8464.
constexpr double meterFallPerTick = 0.08;
// Levels above this are drawn at 1.5, so a clipping input still fits the meter's range.
constexpr double meterCeiling = 1.5;

bool isEditingMode (int value) noexcept
{
    // The processor stores the mode as an int, so this range check keeps a value outside
    // Draw..Equation from being cast to the enum. It relies on those enumerators being contiguous.
    return value >= static_cast<int> (EditingMode::Draw) && value <= static_cast<int> (EditingMode::Equation);
}

dsp_core::LayeredTransferFunction::RenderMode renderModeFor (EditingMode mode) noexcept
{
    using RenderMode = dsp_core::LayeredTransferFunction::RenderMode;
    // Harmonic and Spline have their own render modes; Draw, Equation and any other value render
    // as Base.
    switch (mode)
    {
        case EditingMode::Harmonic:
            return RenderMode::Harmonic;
        case EditingMode::Spline:
            return RenderMode::Spline;
        case EditingMode::Draw:
        case EditingMode::Equation:
            break;
    }
    return RenderMode::Base;
}

} // namespace

//==============================================================================
ui_panels::HorizontalStrip::Style PluginProcessorEditor::makeHeaderStripStyle()
{
    // The settings strip's frame, with room above and below the logo.
    auto s = makeSettingsStripStyle();
    // This is the settings strip frame with only the vertical padding changed.
    s.paddingY = 4;
    return s;
}

Gui::PresetPanel::Style PluginProcessorEditor::makePresetPanelStyle()
{
    Gui::PresetPanel::Style s;
    s.backgroundColour = juce::Colour (0xff333231);
    s.backgroundOpacity = 1.0f;
    s.borderColour = juce::Colour (0xff524f4e);
    s.borderOpacity = 0.0f;
    s.borderThickness = 1.0f;
    s.cornerRadius = 6.0f;
    s.shadowOpacity = 0.06f;
    s.shadowOffsetY = 1;
    s.shadowRadius = 3;
    s.saveColumnWidth = 28;
    s.gridGap = 4;
    return s;
}

transfer_function_editor::TransferFunctionPanel::Layout PluginProcessorEditor::makeTransferFunctionPanelLayout()
{
    transfer_function_editor::TransferFunctionPanel::Layout layout;
    layout.backgroundColour = juce::Colour::fromHSV (0.0167f, 0.02f, 0.14f, 1.0f);
    layout.backgroundOpacity = 1.0f;
    // The corner radius comes from the editor frame style, so the curve panel's corners match the
    // other frames.
    layout.cornerRadius = getEditorStyle().frame.cornerRadius;
    layout.shadowOpacity = 0.06f;
    layout.shadowOffsetY = 1;
    layout.shadowRadius = 3;
    layout.padding = 2;
    layout.visualiserTopOffset = 0;
    layout.equationRowHeight = 28;
    layout.harmonicRowHeight = 96;
    return layout;
}

juce::AudioProcessorEditor* PluginAudioProcessor::createEditor()
{
    // By the JUCE convention the host takes ownership of the returned editor.
    return new PluginProcessorEditor (*this);
}

//==============================================================================
void PluginProcessorEditor::createTopPanel()
{
    // Items are added in the order logo, preset panel, undo, redo.
    topStrip = createHorizontalStrip();
    topStrip->setStyle (makeHeaderStripStyle());

    auto logo = createLogoButton();
    logo->setSize (52, 52);
    // The raw pointers are taken before ownership moves into topStrip, and they stay valid for as
    // long as the strip lives.
    logoButton = logo.get();
    topStrip->addItem (std::move (logo), false);

    // Without a preset manager, presetPanel stays null, and every later use checks it.
    if (processor.presetManager != nullptr)
    {
        auto presets = std::make_unique<Gui::PresetPanel> (*processor.presetManager);
        presets->setStyle (makePresetPanelStyle());
        presets->onInitializePreset = [this]
        { processor.initializePreset(); };
        presetPanel = presets.get();
        topStrip->addItem (std::move (presets), true);
    }

    auto undo = createUndoButton();
    undo->setSize (28, 28);
    undoButton = undo.get();
    topStrip->addItem (std::move (undo), false);

    auto redo = createRedoButton();
    redo->setSize (28, 28);
    redoButton = redo.get();
    topStrip->addItem (std::move (redo), false);

    ui_core::keepKeyboardFocusOff (*topStrip); // clicks leave the keys with the editing mode
    addAndMakeVisible (*topStrip);
}

void PluginProcessorEditor::createTransferFunctionPanel()
{
    // Without a controller no curve panel is built; updateVisualizer, getHelpText and
    // handleTransferFunctionRestored all check transferFunctionPanel for null.
    if (controller == nullptr)
        return;

    transferFunctionPanel = std::make_unique<transfer_function_editor::TransferFunctionPanel> (*controller);
    transferFunctionPanel->setLayout (makeTransferFunctionPanelLayout());
    addAndMakeVisible (*transferFunctionPanel);
    transferFunctionPanel->setInputMeterEnabled (true);
    transferFunctionPanel->getVisualizer().setInputLevelEnabled (true);

    processor.transferFunction.setVisualizerCallback ([this]
                                                      { updateVisualizer(); });

    // The mode kept in the processor is applied before the mode buttons are updated, so a reopened
    // editor shows the last mode used.
    if (auto* coordinator = controller->getModeCoordinator(); coordinator != nullptr && isEditingMode (processor.editingMode.load()))
        coordinator->setEditingMode (static_cast<EditingMode> (processor.editingMode.load()));
    transferFunctionPanel->updateModeButtons();

    // Each mode change is written back to the processor, which is what lets the mode survive
    // closing and reopening the editor.
    transferFunctionPanel->getCoordinator().onModeChanged = [this] (EditingMode mode)
    {
        processor.editingMode = static_cast<int> (mode);
        transferFunctionPanel->updateModeButtons();
        focusEditingMode();
    };
}

void PluginProcessorEditor::createOverlaysAndTooltip()
{
    // The panel pointer passed here is null when there is no controller.
    skiOverlay = std::make_unique<transfer_function_editor::TamskSkiGameOverlay> (processor.transferFunction, transferFunctionPanel.get());
    skiOverlay->setAlwaysOnTop (true);
    addAndMakeVisible (*skiOverlay); // takes no clicks until a game starts

    tooltipPanel = std::make_unique<ui_core::TooltipDisplayPanel>();
    ui_core::TooltipDisplayPanel::Style style;
    style.backgroundColour = juce::Colour (0xff242323);
    style.textColour = juce::Colour (0xff6b6767);
    style.font = ui_core::makeFont (ui_core::typeLabel).font;
    style.padding = ui_core::sizeTokens()[1];
    tooltipPanel->setStyle (style);
    tooltipPanel->setRootComponent (this);
    // The provider is called on demand, so the help line always reflects the current mode and
    // pointer.
    tooltipPanel->setTextProvider ([this]
                                   { return getHelpText(); });
    tooltipPanel->setPointerSource (pointerSource);
    addAndMakeVisible (*tooltipPanel);
}

void PluginProcessorEditor::wireCallbacks()
{
    // Every controller state change refreshes the undo and redo buttons and the preset label.
    if (controller != nullptr)
        controller->onStateChanged = [this]
        { handleControllerStateChanged(); };
    processor.onTransferFunctionRestored = [this]
    { handleTransferFunctionRestored(); };

    // The 16 ms logo check runs only from a press of the logo until the game has stopped, so an
    // idle window wakes nothing.
    logoButton->onStateChange = [this]
    {
        // The timer starts only on a press, so repeated state changes while it runs do not restart
        // it; timerCallback stops it after release.
        if (logoButton->getState() == juce::Button::buttonDown && ! isTimerRunning())
            startTimer (logoCheckIntervalMs);
    };

    // Without a controller the buttons get no actions, and updateUndoRedoButtons returns early,
    // leaving them in their default state.
    if (controller != nullptr)
    {
        undoButton->onClick = [this]
        { controller->undo(); };
        redoButton->onClick = [this]
        { controller->redo(); };
    }
    updateUndoRedoButtons();
}

//==============================================================================
bool PluginProcessorEditor::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Only Command-modified keys are handled. Returning false lets other listeners take the key.
    const auto modifiers = key.getModifiers();
    // X11 reports Ctrl+letter in lower case; a held mouse button means a drag is under way.
    if (! modifiers.isCommandDown() || juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
        return false;

    // Upper-casing the key code lets both 'z' and 'Z' reach the same case label.
    const auto letter = juce::CharacterFunctions::toUpperCase (static_cast<juce::juce_wchar> (key.getKeyCode()));
    const bool shift = modifiers.isShiftDown();

    switch (letter)
    {
        case 'Z':
            if (controller == nullptr)
                return false;
            // Ctrl+Shift+Z redoes and Ctrl+Z undoes. The result of the controller call is
            // returned, so a shortcut that changed nothing is reported as unhandled.
            if (shift)
                return controller->canRedo() && controller->redo();
            return controller->canUndo() && controller->undo();

        case 'Y':
            return controller != nullptr && controller->canRedo() && controller->redo();

        case 'G':
            if (controller == nullptr)
                return false;
            // Grid snap is flipped through the undoable setter, so the toggle appears in the undo
            // history.
            controller->setGridSnapEnabledWithUndo (! controller->getGridSnapSettings().enabled, {});
            return true;

        case 'N':
            // This is the only shortcut that works without a controller.
            processor.initializePreset();
            return true;

        default:
            return false;
    }
}

void PluginProcessorEditor::timerCallback()
{
    if (logoButton == nullptr || skiOverlay == nullptr)
        return;

    // The game starts while the logo is held and stops on release. The timer stops in the same
    // tick as the release, so stop runs once.
    const bool held = logoButton->getState() == juce::Button::buttonDown;
    if (held && ! skiOverlay->isRunning())
        skiOverlay->start();
    else if (! held && skiOverlay->isRunning())
        skiOverlay->stop();

    if (! held)
        stopTimer();
}

//==============================================================================
void PluginProcessorEditor::updateVisualizer()
{
    if (transferFunctionPanel == nullptr)
        return;

    // Reading consumes the ring's peak, so each sample block is counted once; without a ring the
    // meter just decays.
    const double peak = inputRing != nullptr ? inputRing->readPeakAndConsume() : 0.0;
    // An equal peak also restarts the hold.
    if (peak >= meterPeak)
    {
        meterPeak = peak;
        meterHoldTicks = meterHoldTicksAfterPeak;
    }

    // A peak of 0.9 is shown for 12 ticks, then falls to 0.828 and then 0.762. Because meterPeak
    // follows the falling level, any new peak at or above the current level restarts the hold.
    if (meterHoldTicks > 0)
    {
        meterLevel = meterPeak;
        --meterHoldTicks;
    }
    else
    {
        meterLevel += (0.0 - meterLevel) * meterFallPerTick;
        meterPeak = meterLevel;
    }

    // The panel repaints only what changed: the curve, the level, the spline anchors.
    const std::span<const double> curve (processor.transferFunction.getVisualizerCurve(), static_cast<size_t> (displayPoints));
    transferFunctionPanel->updateDisplay (curve, meterLevel < 0.0 ? 0.0 : juce::jmin (meterCeiling, meterLevel));
}

void PluginProcessorEditor::updateUndoRedoButtons()
{
    if (undoButton == nullptr || redoButton == nullptr || controller == nullptr)
        return;

    // The button states come straight from the processor's undo manager, and each tooltip names
    // the step, as in "Undo: " plus its description.
    auto& undoManager = processor.undoManager;
    const bool canUndo = undoManager.canUndo();
    const bool canRedo = undoManager.canRedo();
    undoButton->setEnabled (canUndo);
    redoButton->setEnabled (canRedo);
    undoButton->setTooltip (canUndo ? "Undo: " + undoManager.getUndoDescription() : juce::String ("Undo"));
    redoButton->setTooltip (canRedo ? "Redo: " + undoManager.getRedoDescription() : juce::String ("Redo"));
}

void PluginProcessorEditor::handleControllerStateChanged()
{
    updateUndoRedoButtons();
    if (presetPanel != nullptr)
        presetPanel->getMenu().refreshLabel();
}

void PluginProcessorEditor::handleTransferFunctionRestored()
{
    if (transferFunctionPanel != nullptr)
    {
        const int mode = processor.editingMode.load();
        if (controller != nullptr && isEditingMode (mode))
        {
            if (auto* coordinator = controller->getModeCoordinator())
                coordinator->setEditingMode (static_cast<EditingMode> (mode));
            // After a restore, both the coordinator's mode and the model's render mode are set
            // from the stored mode, so the curve is drawn in the restored mode's style.
            controller->getModel().setRenderMode (renderModeFor (static_cast<EditingMode> (mode)));
        }
        transferFunctionPanel->updateModeButtons();
    }

    if (presetPanel != nullptr)
        presetPanel->getMenu().refreshLabel();
}

void PluginProcessorEditor::focusGained (FocusChangeType)
{
    focusEditingMode();
}

void PluginProcessorEditor::focusEditingMode()
{
    // The mode's own target takes the keys (its input, the spline layer); otherwise this editor
    // keeps them for its shortcuts, rather than a control left with them or none at all.
    if (! ui_core::isInActiveWindow (*this))
        return;

    // focusCurrentMode returns true when the current mode took the keys itself.
    if (transferFunctionPanel != nullptr && transferFunctionPanel->getCoordinator().focusCurrentMode())
        return;

    // hasKeyboardFocus(true) also counts child components, so a child that already holds the keys
    // keeps them.
    if (! hasKeyboardFocus (true))
        grabKeyboardFocus();
}

juce::String PluginProcessorEditor::getHelpText() const
{
    if (transferFunctionPanel == nullptr)
        return {};

    auto& coordinator = transferFunctionPanel->getCoordinator();
    // The current mode's status text takes priority; when it is empty, the pointer readout is
    // shown instead.
    if (const auto* mode = coordinator.getMode (coordinator.getEditingMode()))
        if (auto text = mode->getStatusText(); text.isNotEmpty())
            return text;

    return transferFunctionPanel->getPointerReadout();
}
