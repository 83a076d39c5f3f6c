#pragma once

#include "editing/BrushType.h"
#include "editing/MagicCommandExecutor.h"
#include "editing/TransferFunctionController.h"
#include "ui/editing/ModeCoordinator.h"
#include "ui/theme/TransferFunctionPanelLayout.h"
#include "ui/widgets/ComboBoxPopupLookAndFeel.h"
#include "ui/widgets/EditorPanel.h"
#include "ui/widgets/IconButton.h"
#include "ui/widgets/PanelShadow.h"
#include "ui/widgets/ScreenPointer.h"
#include "ui/widgets/WaveformVisualizer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <span>
#include <vector>

namespace transfer_function_editor
{

/**
    The area where the curve is edited: the curve view with the mode coordinator, a row of four
    mode buttons and the option buttons of the current mode, the option menus (grid size, brush,
    brush size, one-shot commands), and the current mode's own component placed above or over the
    view. Registers its coordinator with the controller while it exists. Message thread.
*/
class TransferFunctionPanel : public juce::Component,
                              public Controllers::TransferFunctionController::SymmetrySettingsListener
{
public:
    using Layout = TransferFunctionPanelLayout;
    using Controller = Controllers::TransferFunctionController;

    /** The menus' item ids. */
    enum GridSizeItem
    {
        gridCoarse = 1,
        gridFine = 2,
        gridUltrafine = 3
    };

    /** Resets the brush to Standard at size Medium. */
    explicit TransferFunctionPanel (Controller& controllerToUse);
    ~TransferFunctionPanel() override;

    TransferFunctionPanel (const TransferFunctionPanel&) = delete;
    TransferFunctionPanel& operator= (const TransferFunctionPanel&) = delete;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Takes a copy of the layout, lays out and repaints; an equal layout changes nothing. */
    void setLayout (const Layout& newLayout);
    const Layout& getLayout() const noexcept { return layout; }

    /** Whether display ticks pass the input level on to the curve view. */
    void setInputMeterEnabled (bool enabled) noexcept { inputMeterEnabled = enabled; }
    bool isInputMeterEnabled() const noexcept { return inputMeterEnabled; }

    /**
        One tick of the editor's display timer: the display curve (equally spaced values over -1..1),
        the input level (0..1.5, while the meter is enabled) and, in the spline mode, the anchors.
        Only what changed is repainted, and nothing is allocated while the number of curve points
        and anchors stays.
    */
    void updateDisplay (std::span<const double> curve, double inputLevel);

    //==============================================================================
    /** The odd-symmetry button follows the controller. */
    void symmetrySettingsChanged() override;

    /** Brings the mode buttons, the mode's component, the option buttons and the layout in line with the current mode. */
    void updateModeButtons();

    /** Installed as the controller's grid callback: snap toggle, view grid and grid-size tooltip. */
    void updateGridControls();

    /** Installed as the controller's normalisation callback. */
    void updateNormalizationButton();

    /** Installed as the controller's spline-layer callback. */
    void handleSplineLayerChanged (bool active);

    /** The pointer over the curve view in curve coordinates, "X: 0.25  Y: -0.50"; empty off the view. */
    juce::String getPointerReadout() const;

    /** Where the pointer is, for the read-out and the harmonic mode; the desktop's by default. */
    void setPointerSource (ui_core::ScreenPointerSource source);

    //==============================================================================
    void showGridSizeMenu();
    void showBrushMenu();
    void showBrushSizeMenu();
    void showMagicCommandsMenu();

    juce::PopupMenu createGridSizeMenu() const;
    juce::PopupMenu createBrushMenu() const;
    juce::PopupMenu createBrushSizeMenu() const;
    juce::PopupMenu createMagicCommandsMenu() const;

    /** What choosing an item does; 0 is a dismissed menu and changes nothing. */
    void handleGridSizeMenuResult (int itemId);
    void handleBrushMenuResult (int itemId);
    void handleBrushSizeMenuResult (int itemId);
    void handleMagicCommandsMenuResult (int itemId);

    //==============================================================================
    ui_core::WaveformVisualizer& getVisualizer() noexcept { return visualizer; }
    ModeCoordinator& getCoordinator() noexcept { return *coordinator; }
    ui_panels::EditorPanel& getButtonRow() noexcept { return buttonRow; }

    /** A mode or option button by its name ("drawEditor", "snap", ...); null for another name. */
    ui_core::IconButton* findButton (const juce::String& name) noexcept;

    BrushType getBrushType() const noexcept { return currentBrushType; }
    BrushSize getBrushSize() const noexcept { return currentBrushSize; }

private:
    using MenuResultHandler = void (TransferFunctionPanel::*) (int);

    void setupEditingModeButtons();
    void setupEditorOptionButtons();
    void switchModeForUser (EditingMode mode, const juce::String& description);
    void enterSplineModeForUser();
    void syncModeButtonToggles();
    void updateModeComponent();
    void updateOptionVisibility();
    void updateBrushButton();
    void updateBrushSizeButton();
    void updateBrushCursor();
    void showRestoredBrush();
    void showMenu (const juce::PopupMenu& menu, ui_core::ComboBoxPopupLookAndFeel& menuLook, juce::Component& target, MenuResultHandler handler);

    Controller& controller;
    Layout layout;
    BrushType currentBrushType = BrushType::Standard;
    BrushSize currentBrushSize = BrushSize::Medium;
    bool inputMeterEnabled = false;
    ui_core::ScreenPointerSource pointerSource { ui_core::desktopPointerPosition };

    ui_core::ComboBoxPopupLookAndFeel gridMenuLookAndFeel, brushMenuLookAndFeel, brushSizeMenuLookAndFeel, magicMenuLookAndFeel;
    ui_core::WaveformVisualizer visualizer;
    std::unique_ptr<ModeCoordinator> coordinator;
    Services::MagicCommandExecutor magicCommands { controller };

    ui_core::IconButton drawButton { "drawEditor" }, harmonicButton { "harmonicEditor" }, splineButton { "splineEditor" }, equationButton { "equationEditor" };
    ui_core::IconButton normalizationButton { "normalization" }, snapButton { "snap" }, gridSizeButton { "grid_size" }, brushButton { "brush_selector" },
        brushSizeButton { "brush_size" }, oddSymmetryButton { "oddSymmetry" }, magicCommandsButton { "magic_commands" };
    std::vector<juce::Component*> modeButtonOrder, optionButtonOrder;
    ui_panels::EditorPanel buttonRow;
    ui_panels::PanelShadow shadow;

    // Reused by every display tick.
    std::vector<juce::Point<double>> curvePoints;
};

} // namespace transfer_function_editor
