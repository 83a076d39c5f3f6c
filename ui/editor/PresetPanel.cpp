/*
 * Builds and lays out the preset bar and runs its save flow. The constructor wires the chevrons to
 * the preset manager's step loads, whose refused presets become a notice on the menu's label, and
 * wires both the save button and the menu's save item to showSaveDialog. A save can pass through
 * up to three asynchronous questions: chooseFile, then confirmOverwrite when the target exists,
 * then showSaveFailed when writing fails. Each callback reaches the panel through a SafePointer,
 * so an answer that arrives after the panel is gone does nothing. saveInProgress is set before the
 * first question and cleared on cancel, refusal, save or new dialogs, so a click while a question
 * is open is ignored.
 */
#include "ui/editor/PresetPanel.h"

#include "ui/editor/NativePresetSaveDialogs.h"
#include "ui/theme/Artwork.h"
#include "ui/theme/ColourRules.h"
#include "ui/theme/StyleBuilders.h"
#include "ui/theme/ThemeTokens.h"
#include "ui/widgets/PanelOutline.h"

namespace Gui
{
namespace
{
    // The chevrons' column, and each chevron's size and offset within it.
    constexpr int chevronColumnWidth = 25;
    // With a bar 32 high, resized puts the top chevron at (32 - 25) / 2 = 3, spanning y 3 to 13,
    // and the bottom one at 18 to 28.
    constexpr int chevronHeight = 10;
    constexpr int nextChevronOffset = 15;

    // Creates a named icon button with the given style, the SVG text of the icon and a tooltip;
    // the caller adds it to the panel.
    std::unique_ptr<ui_core::IconButton> makeButton (const char* name, const ui_core::IconButton::Style& style, ui_core::Icon icon, const char* tooltip)
    {
        auto button = std::make_unique<ui_core::IconButton> (name);
        button->setStyle (style);
        button->setIcon (ui_core::getIconSvg (icon));
        button->setTooltip (tooltip);
        return button;
    }

    // The base look shared by the save button and the chevrons: theme icon colours, with the
    // selected colour for hover and press, and the focus ring colour as the toggled outline.
    ui_core::IconButton::Style makeBarButtonStyle (const ui_core::ButtonVariant& variant)
    {
        const auto& theme = ui_core::themeColours();

        auto style = ui_core::makeIconButtonStyle (variant, theme.icon, theme.iconSelected, theme.iconSelected);
        style.toggledOutlineColour = theme.focusRing;
        return style;
    }
} // namespace

PresetPanel::PresetPanel (Service::PresetManager& manager)
    : presetManager (manager)
    , menu (manager)
{
    addAndMakeVisible (menu);
    // The menu shows its "Init Preset" item whenever this is set, and here it is always set; a
    // click does nothing until the editor sets onInitializePreset.
    menu.onInitPreset = [this]
    {
        if (onInitializePreset)
            onInitializePreset();
    };
    menu.onSavePreset = [this]
    { showSaveDialog(); };

    saveButton = makeButton ("save", makeSaveButtonStyle(), ui_core::Icon::save, "Save preset");
    addAndMakeVisible (*saveButton);
    previousButton = makeButton ("previous preset", makeChevronButtonStyle(), ui_core::Icon::chevronUp, "Previous preset");
    addAndMakeVisible (*previousButton);
    nextButton = makeButton ("next preset", makeChevronButtonStyle(), ui_core::Icon::chevronDown, "Next preset");
    addAndMakeVisible (*nextButton);

    saveButton->onClick = [this]
    { showSaveDialog(); };
    // Each step reports the presets it had to skip, and showStep turns those into the label's
    // notice.
    previousButton->onClick = [this]
    { showStep (presetManager.loadPreviousPreset()); };
    nextButton->onClick = [this]
    { showStep (presetManager.loadNextPreset()); };

    // The default dialogs are created last, once the buttons they appear over exist.
    saveDialogs = std::make_unique<NativePresetSaveDialogs> (*this);
}

PresetPanel::~PresetPanel()
{
    // The dialogs are released first, then each callback that captures this panel is cleared.
    saveDialogs.reset();
    saveButton->onClick = nullptr;
    previousButton->onClick = nullptr;
    nextButton->onClick = nullptr;
    menu.onInitPreset = nullptr;
    menu.onSavePreset = nullptr;
    onInitializePreset = nullptr;
}

void PresetPanel::setStyle (const Style& newStyle)
{
    // An equal style does nothing; a different one lays out again because the save column width
    // and the gap feed resized.
    if (newStyle == style)
        return;

    style = newStyle;
    resized();
    repaint();
}

void PresetPanel::setSaveDialogs (std::unique_ptr<PresetSaveDialogs> dialogs)
{
    // Whatever the old dialogs still asked will never be answered.
    saveDialogs = std::move (dialogs);
    // Cleared so that a save can start through the new dialogs even if the old ones were still
    // asking.
    saveInProgress = false;
}

ui_core::IconButton::Style PresetPanel::makeSaveButtonStyle()
{
    // The neutral variant, with 2 px padding around a 20 px icon.
    auto style = makeBarButtonStyle (ui_core::buttonTokens().neutral);
    style.padding = 2;
    style.iconSize = 20;
    return style;
}

ui_core::IconButton::Style PresetPanel::makeChevronButtonStyle()
{
    // The ghost variant with no padding, so the 15 px icon fills the 25 x 10 chevron box as far as
    // it fits.
    auto style = makeBarButtonStyle (ui_core::buttonTokens().ghost);
    style.padding = 0;
    style.iconSize = 15;
    return style;
}

void PresetPanel::resized()
{
    const int height = getHeight();
    const int gap = style.gridGap;
    // Example: width 300, save column 40 and gap 6 give 300 - 25 - 40 - 12 = 223, so the menu
    // spans x 31 to 254 and the save button spans 260 to 300. When the bar is too narrow, the
    // width is clamped at 0.
    const int menuWidth = juce::jmax (0, getWidth() - chevronColumnWidth - style.saveColumnWidth - 2 * gap);

    menu.setBounds (chevronColumnWidth + gap, 0, menuWidth, height);
    saveButton->setBounds (chevronColumnWidth + gap + menuWidth + gap, 0, style.saveColumnWidth, height);

    // The two chevrons stand one above the other, centred on the bar's height.
    const int top = (height - (nextChevronOffset + chevronHeight)) / 2;
    previousButton->setBounds (0, top, chevronColumnWidth, chevronHeight);
    nextButton->setBounds (0, top + nextChevronOffset, chevronColumnWidth, chevronHeight);
}

void PresetPanel::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto outline = ui_panels::roundedOutline (bounds, style.cornerRadius);

    // The shadow goes first so that the fill covers it inside the outline.
    shadow.draw (g, outline, style.shadowOpacity, style.shadowRadius, style.shadowOffsetY);

    g.setColour (ui_core::withOpacity (style.backgroundColour, style.backgroundOpacity));
    g.fillPath (outline);

    if (style.borderOpacity > 0.0f)
    {
        // Inset by half the stroke, so the whole border lies inside the bar.
        g.setColour (ui_core::withOpacity (style.borderColour, style.borderOpacity));
        // With a thickness of 1, the outline is inset by 0.5 on every side.
        g.strokePath (ui_panels::roundedOutline (bounds.reduced (style.borderThickness * 0.5f), style.cornerRadius), juce::PathStrokeType (style.borderThickness));
    }
}

void PresetPanel::showStep (const Service::PresetManager::StepResult& step)
{
    // The presets passed over could not be loaded: the label says so for a moment instead of naming one.
    if (step.refused.isEmpty())
        menu.clearNotice();
    else if (step.refused.size() == 1)
        menu.showNotice ("Could not load " + PresetMenu::presetNameOf (step.refused.getFirst().getFullPathName()));
    else
        menu.showNotice ("Could not load " + juce::String (step.refused.size()) + " presets");
}

void PresetPanel::showSaveDialog()
{
    // A second click while a question is open, or with the dialogs set to null, is ignored.
    if (saveInProgress || saveDialogs == nullptr)
        return;

    saveInProgress = true;
    saveDialogs->chooseFile ("Save Transfer Function Preset",
                             presetManager.getUserPresetsFolder(),
                             "*." + presetManager.getFileExtension(),
                             [safe = juce::Component::SafePointer<PresetPanel> (this)] (const juce::File& chosen)
                             {
                                 auto* panel = safe.getComponent();
                                 if (panel == nullptr)
                                     return;
                                 // The editor is repainted before the save goes on, since the
                                 // chooser has just closed.
                                 panel->repaintEditor();
                                 panel->saveChosenFile (chosen);
                             });
}

void PresetPanel::repaintEditor()
{
    // The framework may leave a closed dialog's picture over the editor until the pointer passes
    // there (the uncovered area's expose waits for the next X event), so the editor paints itself.
    getTopLevelComponent()->repaint();
}

juce::File PresetPanel::withPresetExtension (const juce::File& chosen, const juce::String& extension)
{
    // Compared case-sensitively: the preset list only finds files whose names end in the extension as it is.
    if (chosen.getFileExtension() == "." + extension)
        return chosen;

    return chosen.withFileExtension (extension);
}

juce::File PresetPanel::saveTargetFor (const juce::File& file) const
{
    // The preset manager writes a file chosen inside the factory folder to the same place under the user folder.
    const auto& factoryFolder = presetManager.getFactoryPresetsFolder();
    const auto& userFolder = presetManager.getUserPresetsFolder();

    // Example: factory folder /F, user folder /U and file /F/Bass/a.preset give /U/Bass/a.preset.
    // An empty folder skips the mapping. The target is only used to check for an existing file and
    // to name the file in the failure notice; the manager is still handed the chosen file.
    if (factoryFolder != juce::File() && userFolder != juce::File() && file.isAChildOf (factoryFolder))
        return userFolder.getChildFile (file.getRelativePathFrom (factoryFolder));

    return file;
}

void PresetPanel::saveChosenFile (const juce::File& chosen)
{
    // An empty file means the chooser was cancelled.
    if (chosen == juce::File())
    {
        saveInProgress = false;
        return;
    }

    const auto file = withPresetExtension (chosen, presetManager.getFileExtension());
    const auto target = saveTargetFor (file);

    // A new file is written without asking.
    if (! target.exists())
    {
        save (file, target);
        return;
    }

    // The file and target are captured by value because this call returns before the user answers.
    saveDialogs->confirmOverwrite (target, [safe = juce::Component::SafePointer<PresetPanel> (this), file, target] (bool replace)
                                   {
                                       auto* panel = safe.getComponent();
                                       if (panel == nullptr)
                                           return;
                                       panel->repaintEditor();
                                       if (replace)
                                           panel->save (file, target);
                                       else
                                           panel->saveInProgress = false; });
}

void PresetPanel::save (const juce::File& file, const juce::File& target)
{
    // Cleared before writing, so a failure notice that is still open does not block the next save.
    saveInProgress = false;

    if (! presetManager.savePresetToFile (file))
        saveDialogs->showSaveFailed (target, [safe = juce::Component::SafePointer<PresetPanel> (this)]
                                     {
                                         if (safe != nullptr)
                                             safe->repaintEditor(); });

    // Refreshed whether or not the write succeeded.
    menu.refreshLabel();
}

} // namespace Gui
