/*
 * Builds the plugin's editor: a top strip, the transfer function panel, a tooltip strip, and a
 * bottom settings row. The row holds the oversampling combo, the DC-block and soft-clip switches,
 * and a mixer read-out whose knob panel shows above it while hovered. User changes go to the
 * processor's undoable setters; settings broadcasts are mirrored back into the row without
 * notification, and undo-history changes refresh the undo and redo buttons. resized() stacks the
 * strips from top to bottom and narrows the read-out when the row runs short of room. Styles
 * derive from the theme colours and size tokens, and the destructor clears the callbacks that
 * capture the editor.
 */
#include "ui/editor/PluginProcessorEditor.h"

#include "ui/theme/Artwork.h"
#include "ui/theme/ColourRules.h"
#include "ui/theme/ThemeTokens.h"
#include "ui/theme/Typefaces.h"
#include "ui/widgets/KeyboardFocus.h"
#include "ui/widgets/PictureCache.h"

#include <cmath>

namespace
{
// Size at which the window opens; the resize limits set in the constructor keep it between 400x500
// and 1600x2000.
constexpr int initialWidth = 518;
constexpr int initialHeight = 647;
// Heights that resized() gives, from the top, to the top strip, the settings row and the tooltip
// strip; each is cut down when the window is shorter.
constexpr int headerHeight = 50;
constexpr int settingsStripHeight = 40;
constexpr int tooltipStripHeight = 12;
// Height of the pop-up mixer panel, placed directly above the read-out.
constexpr int mixerPanelHeight = 100;
constexpr int controlHeight = 40;
// Bounds between which fitSettingsRow sets the mixer read-out's width.
constexpr int defaultReadoutWidth = 200;
constexpr int minimumReadoutWidth = 120;

/** Width of the text as one line in the font, rounded up to a whole pixel. */
int textWidth (const juce::Font& font, const juce::String& text)
{
    return static_cast<int> (std::ceil (font.getStringWidthFloat (text)));
}

juce::Font valueFont()
{
    return ui_core::makeMonoMediumFont (14.0f);
}

juce::Font labelFont()
{
    return ui_core::makeSansMediumFont (14.0f);
}

// Builds a settings switch in the shared toggle style, wide enough for its label or its dot,
// whichever is wider.
std::unique_ptr<ui_core::InlineToggleButton> createSwitch (const juce::String& text, const juce::String& tooltip)
{
    auto toggle = std::make_unique<ui_core::InlineToggleButton> (text);
    const auto style = PluginProcessorEditor::makeToggleStyle();
    toggle->setStyle (style);
    // Example: a label measuring 52.3 pixels is rounded up to 53 by textWidth; with a paddingX of
    // 6 the switch is 65 wide and controlHeight tall.
    const auto width = juce::jmax (static_cast<float> (textWidth (style.font, text)), style.dotDiameter);
    toggle->setSize (static_cast<int> (std::ceil (width)) + 2 * style.paddingX, controlHeight);
    toggle->setTooltip (tooltip);
    return toggle;
}

// Builds an icon button in the given style with the icon's SVG; used for undo and redo.
std::unique_ptr<ui_core::IconButton> createHeaderIconButton (const juce::String& name, ui_core::Icon icon, const ui_core::IconButton::Style& style)
{
    auto button = std::make_unique<ui_core::IconButton> (name);
    button->setStyle (style);
    button->setIcon (ui_core::getIconSvg (icon));
    return button;
}
} // namespace

//==============================================================================
PluginProcessorEditor::PluginProcessorEditor (PluginAudioProcessor& processorToEdit)
    : juce::AudioProcessorEditor (processorToEdit)
    , processor (processorToEdit)
    , inputRing (&processorToEdit.inputRingBuffer)
    , controller (processorToEdit.controller.get())
{
    setOpaque (true); // the background fills the window

    // Whatever part the window paints, it shows what a full paint of the editor draws.
    setCachedComponentImage (new ui_core::PictureCache (*this)); // owned by the component

    // All panels are built before the listeners are added and wireCallbacks runs.
    createTopPanel();
    createTransferFunctionPanel();
    createSettingsPanel();
    createOverlaysAndTooltip();

    // Both broadcasters report to changeListenerCallback, which tells them apart by source; the
    // destructor removes both listeners.
    processor.undoManager.addChangeListener (this);
    processor.settings.broadcaster.addChangeListener (this);

    wireCallbacks();

    setResizable (true, false);
    setResizeLimits (400, 500, 1600, 2000);
    // Sizing comes last so that the resized() it triggers lays out panels that already exist.
    setSize (initialWidth, initialHeight);

    // The editor listens to its own key presses and asks for the keyboard focus so that they reach
    // it.
    addKeyListener (this);
    setWantsKeyboardFocus (true);
}

PluginProcessorEditor::~PluginProcessorEditor()
{
    // Menus still open close with the looks of the controls that opened them (and no others).
    stopTimer();
    // The processor outlives the editor, so each hook it holds into the editor (the visualizer
    // callback, the restore callback and the controller's state callback) is cleared before the
    // members go away.
    processor.transferFunction.setVisualizerCallback ({});
    processor.settings.broadcaster.removeChangeListener (this);
    processor.undoManager.removeChangeListener (this);

    if (controller != nullptr)
        controller->onStateChanged = nullptr;
    processor.onTransferFunctionRestored = nullptr;

    if (transferFunctionPanel != nullptr)
        transferFunctionPanel->getCoordinator().onModeChanged = nullptr;

    // The controls' callbacks capture this editor and could otherwise fire while its members are
    // being destroyed.
    for (auto* button : { undoButton, redoButton })
        if (button != nullptr)
            button->onClick = nullptr;

    if (mixerDisplay != nullptr)
    {
        mixerDisplay->onHoverStart = nullptr;
        mixerDisplay->onHoverEnd = nullptr;
        mixerDisplay->isMouseOverPopup = nullptr;
        mixerDisplay->isPopupInUse = nullptr;
    }

    if (oversamplingCombo != nullptr)
        oversamplingCombo->onSelectionChanged = nullptr;
    for (auto* toggle : { dcBlockToggle, softClipToggle })
        if (toggle != nullptr)
            toggle->onClick = nullptr;

    if (logoButton != nullptr)
        logoButton->onStateChange = nullptr;
    if (skiOverlay != nullptr)
        skiOverlay->stop();
    logoButton = nullptr;
    removeKeyListener (this);
}

void PluginProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (ui_core::themeColours().background);
}

void PluginProcessorEditor::resized()
{
    // Example at 647 high: top 50, bottom 40, rest 557 and tip 12, so the transfer function panel
    // spans y 50 to 595, the tooltip strip 595 to 607 and the settings row 607 to 647.
    const int width = getWidth();
    const int height = getHeight();
    // Each strip takes at most what is left, so a window 30 high gives the top strip 30 and every
    // other part 0 instead of negative sizes.
    const int top = juce::jmin (height, headerHeight);
    const int bottom = juce::jmin (height - top, settingsStripHeight);
    const int rest = height - top - bottom;
    const int tip = juce::jmin (rest, tooltipStripHeight);

    if (topStrip != nullptr)
        topStrip->setBounds (0, 0, width, top);

    if (settingsStrip != nullptr)
    {
        settingsStrip->setBounds (0, top + rest, width, bottom);
        // The row's bounds must be set before fitting it, since the read-out's room follows the
        // strip's new width.
        fitSettingsRow();
    }

    if (tooltipPanel != nullptr)
        tooltipPanel->setBounds (0, top + rest - tip, width, tip);

    if (transferFunctionPanel != nullptr)
        transferFunctionPanel->setBounds (0, top, width, rest - tip);

    // The mixer panel is placed only while it shows; the read-out's bounds, inside the settings
    // row, are converted to editor coordinates so the panel sits directly above it at the same
    // width.
    if (mixerPanel != nullptr && mixerPanel->isVisible() && mixerDisplay != nullptr)
    {
        const auto readout = getLocalArea (mixerDisplay, mixerDisplay->getLocalBounds());
        mixerPanel->setBounds (readout.getX(), readout.getY() - mixerPanelHeight, readout.getWidth(), mixerPanelHeight);
    }

    if (skiOverlay != nullptr && transferFunctionPanel != nullptr)
        skiOverlay->setBounds (transferFunctionPanel->getBounds());
}

void PluginProcessorEditor::fitSettingsRow()
{
    // The row has no flexible item; in a window too narrow for it the read-out gives up width, so
    // that no control is cut off at the window's edges.
    if (oversamplingCombo == nullptr || dcBlockToggle == nullptr || softClipToggle == nullptr || mixerDisplay == nullptr)
        return;

    // settingsStrip is non-null here, since resized() calls this only inside its own null check.
    const auto& style = settingsStrip->getStyle();
    const int others = oversamplingCombo->getWidth() + dcBlockToggle->getWidth() + softClipToggle->getWidth();
    // Room for the read-out is the strip's width less padding on both sides, the other three
    // controls and the three gaps between four items; e.g. a 518-wide strip with paddingX 8,
    // spacing 10 and others of 250 leaves 518 - 16 - 250 - 30 = 222, clamped to 200.
    const int room = settingsStrip->getWidth() - 2 * style.paddingX - others - 3 * style.spacing;
    // At a strip 400 wide the same figures leave 104, which is raised to the minimum of 120.
    const int readoutWidth = juce::jlimit (minimumReadoutWidth, defaultReadoutWidth, room);
    // Only a change of width resizes the read-out and lays out the row again, so repeated
    // resized() calls do not relayout it.
    if (readoutWidth != mixerDisplay->getWidth())
    {
        mixerDisplay->setSize (readoutWidth, mixerDisplay->getHeight());
        settingsStrip->updateLayout();
    }
}

void PluginProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &processor.undoManager)
        updateUndoRedoButtons();
    else if (source == &processor.settings.broadcaster)
        updateSettingsControls();
}

void PluginProcessorEditor::updateSettingsControls()
{
    // Mirrors the processor without notifying, so nothing here records a change.
    if (oversamplingCombo != nullptr)
    {
        // Combo ids run one above the oversampling index, as created in
        // createOversamplingComboBox: index 2 is id 3, labelled 4x.
        oversamplingCombo->setSelectedId (processor.settings.oversamplingIndex.load() + 1);
        oversamplingCombo->repaint();
    }
    if (dcBlockToggle != nullptr)
        dcBlockToggle->setToggleState (processor.settings.dcBlockingEnabled.load(), juce::dontSendNotification);
    if (softClipToggle != nullptr)
        softClipToggle->setToggleState (processor.settings.softClippingEnabled.load(), juce::dontSendNotification);
}

void PluginProcessorEditor::setPointerSource (ui_core::ScreenPointerSource source)
{
    // Kept for isPointerOverMixerPanel and forwarded to each part that exists; the last forward
    // may move it because the member already holds a copy.
    pointerSource = source;
    if (transferFunctionPanel != nullptr)
        transferFunctionPanel->setPointerSource (source);
    if (tooltipPanel != nullptr)
        tooltipPanel->setPointerSource (source);
    if (mixerDisplay != nullptr)
        mixerDisplay->setPointerSource (std::move (source));
}

//==============================================================================
void PluginProcessorEditor::createSettingsPanel()
{
    settingsStrip = createHorizontalStrip();
    settingsStrip->setStyle (makeSettingsStripStyle());

    auto combo = createOversamplingComboBox();
    oversamplingCombo = combo.get();
    // Selecting before onSelectionChanged is set means the initial choice records nothing.
    oversamplingCombo->setSelectedId (processor.settings.oversamplingIndex.load() + 1);
    // A user's choice maps the id back to the index and goes through the undoable setter; e.g. id
    // 3 sets index 2.
    oversamplingCombo->onSelectionChanged = [this] (int id)
    { processor.setOversamplingIndexWithUndo (id - 1); };
    settingsStrip->addItem (std::move (combo), false);

    // Each switch shows the processor's flag and sends its new state to the processor's setter.
    const auto addSwitch = [this] (std::unique_ptr<ui_core::InlineToggleButton> toggle, const std::atomic<bool>& flag, void (PluginAudioProcessor::*setter) (bool))
    {
        auto* added = toggle.get();
        // Set without notification so that the initial state records no undoable change.
        added->setToggleState (flag.load(), juce::dontSendNotification);
        // The callback lives in the toggle itself, so the raw pointer it captures is valid
        // whenever it runs, even after ownership moves to the strip.
        added->onClick = [&target = processor, added, setter]
        { (target.*setter) (added->getToggleState()); };
        settingsStrip->addItem (std::move (toggle), false);
        return added;
    };
    dcBlockToggle = addSwitch (createDcBlockToggle(), processor.settings.dcBlockingEnabled, &PluginAudioProcessor::setDCBlockingEnabledWithUndo);
    softClipToggle = addSwitch (createSoftClipToggle(), processor.settings.softClippingEnabled, &PluginAudioProcessor::setSoftClippingEnabledWithUndo);

    auto readout = std::make_unique<ui_core::MixerDisplay> (processor.parameters);
    mixerDisplay = readout.get();
    mixerDisplay->setStyle (makeMixerDisplayStyle());
    mixerDisplay->setTooltip ("Mixer controls.");
    // The read-out gets the pointer source in effect now; setPointerSource forwards later changes.
    mixerDisplay->setPointerSource (pointerSource);
    settingsStrip->addItem (std::move (readout), false);

    // The mixer panel belongs to the editor rather than the row, and stays above its siblings so
    // it can overlap the transfer function panel.
    mixerPanel = std::make_unique<ui_panels::MixerControlsPanel>();
    mixerPanel->setStyle (makeMixerPanelStyle());
    mixerPanel->setAlwaysOnTop (true);
    addChildComponent (*mixerPanel); // hidden until the read-out is hovered

    const auto knobs = mixerPanel->getKnobs();
    // Knobs, parameter ids and attachment slots are matched by position; a parameter missing from
    // the tree leaves that knob unattached.
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>* attachments[] { &inputGainAttachment, &outputGainAttachment, &mixAttachment };
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        const auto* id = ui_core::MixerDisplay::parameterIds[i];
        if (processor.parameters.getParameter (id) != nullptr)
            *attachments[i] = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (processor.parameters, id, *knobs[i]);
    }

    // Hovering the read-out shows the panel and leaving it hides the panel; the two queries let
    // the display ask whether the pointer is on the panel or a knob is being dragged.
    mixerDisplay->onHoverStart = [this]
    { showMixerPanel(); };
    mixerDisplay->onHoverEnd = [this]
    { hideMixerPanel(); };
    mixerDisplay->isMouseOverPopup = [this]
    { return isPointerOverMixerPanel(); };
    mixerDisplay->isPopupInUse = [this]
    { return isMixerKnobHeld(); };

    ui_core::keepKeyboardFocusOff (*settingsStrip); // clicks leave the keys with the editing mode
    addAndMakeVisible (*settingsStrip);
}

void PluginProcessorEditor::showMixerPanel()
{
    // resized() is needed to position the panel, since it places the panel only while it is
    // visible.
    mixerPanel->setVisible (true);
    resized();
}

void PluginProcessorEditor::hideMixerPanel()
{
    // The panel stays while the pointer is over the read-out.
    if (mixerDisplay->isMouseOverReadout())
        return;

    mixerPanel->setVisible (false);
    resized();
}

bool PluginProcessorEditor::isPointerOverMixerPanel() const
{
    // No source, or a source that reports no position, counts as off the panel.
    if (! mixerPanel->isVisible() || pointerSource == nullptr)
        return false;

    const auto pointer = pointerSource();
    if (! pointer.has_value())
        return false;

    // The screen position is converted into the panel's coordinates and tested half-open: on a
    // panel 180 wide, x 179.5 is inside and x 180 is not.
    const auto local = mixerPanel->getLocalPoint (nullptr, *pointer);
    return local.x >= 0.0f && local.y >= 0.0f && local.x < static_cast<float> (mixerPanel->getWidth()) && local.y < static_cast<float> (mixerPanel->getHeight());
}

bool PluginProcessorEditor::isMixerKnobHeld() const
{
    if (! mixerPanel->isVisible())
        return false;

    for (const auto* knob : mixerPanel->getKnobs())
        if (knob->isDragging())
            return true;
    return false;
}

//==============================================================================
const PluginProcessorEditor::EditorStyle& PluginProcessorEditor::getEditorStyle()
{
    // Built once on first call from the theme colours of that moment, and shared afterwards.
    static const EditorStyle style = []
    {
        const auto& colours = ui_core::themeColours();
        EditorStyle s {};
        s.frame = { 6.0f, 0.06f, 1, 3 };
        s.mixerReadout = { colours.background, colours.trackBackground, colours.popupBackground, 1.0f, 0.6f, 0.6f, colours.trackBackground, 0.8f, 1.0f, 6.0f };
        s.mixerPanel = { colours.trackBackground, 0.3f, colours.trackBackground, 0.8f, 1.0f, 6.0f, 0.14f, 4, 9, 8, 4, 16 };
        return s;
    }();
    return style;
}

const PluginProcessorEditor::ControlStyle& PluginProcessorEditor::getControlStyle()
{
    // Likewise built once; the combo and toggle styles take their hover fill, border and corner
    // values from it.
    static const ControlStyle style = []
    {
        const auto& colours = ui_core::themeColours();
        return ControlStyle { colours.trackBackground, colours.trackBackground, 0.6f, 0.8f, 4.0f, 1.0f };
    }();
    return style;
}

std::unique_ptr<ui_panels::HorizontalStrip> PluginProcessorEditor::createHorizontalStrip()
{
    auto strip = std::make_unique<ui_panels::HorizontalStrip>();
    strip->setSize (600, 40);
    return strip;
}

ui_panels::HorizontalStrip::Style PluginProcessorEditor::makeSettingsStripStyle()
{
    const auto& colours = ui_core::themeColours();
    const auto& frame = getEditorStyle().frame;
    ui_panels::HorizontalStrip::Style s;
    s.backgroundColour = colours.background;
    s.backgroundOpacity = 1.0f;
    s.borderColour = colours.border;
    s.borderOpacity = 0.3f;
    s.borderThickness = 1.0f;
    s.cornerRadius = frame.cornerRadius;
    s.shadowOpacity = frame.shadowOpacity;
    s.shadowOffsetY = frame.shadowOffsetY;
    s.shadowRadius = frame.shadowRadius;
    // spacing and paddingX are the values fitSettingsRow subtracts when it works out the
    // read-out's room.
    s.spacing = ui_core::sizeTokens()[5];
    s.paddingX = ui_core::sizeTokens()[0];
    s.paddingY = 0;
    return s;
}

ui_core::MultiLayerLogoButton::Style PluginProcessorEditor::makeLogoStyle()
{
    const auto& colours = ui_core::themeColours();
    const auto& text = ui_core::textColours();
    ui_core::MultiLayerLogoButton::Style s;
    const auto dim = colours.secondaryText;
    const auto shadow = text.textInverse;
    s.normalColours = { dim, dim, shadow, dim, shadow, dim };
    const auto bright = text.textPrimary;
    s.hoverColours = { bright, colours.controlOutlineActive, shadow, bright, shadow, colours.accent };
    s.logoSize = 48;
    s.padding = 2;
    s.cornerRadius = 6.0f;
    // The hover background is fully transparent, so normal and hover looks differ only in the
    // layer colours above.
    s.hoverBackgroundColour = juce::Colours::transparentBlack;
    s.hoverBackgroundOpacity = 0.0f;
    return s;
}

std::unique_ptr<ui_core::MultiLayerLogoButton> PluginProcessorEditor::createLogoButton()
{
    auto logo = std::make_unique<ui_core::MultiLayerLogoButton> ("logo");
    logo->setStyle (makeLogoStyle());
    logo->setLayers (ui_core::getLogoLayerSvgs());
    logo->setTooltip ("Orvilo");
    return logo;
}

std::unique_ptr<ui_core::IconButton> PluginProcessorEditor::createUndoButton()
{
    // Undo and redo share the preset panel's save-button style, so the header's icon buttons look
    // alike.
    return createHeaderIconButton ("undo", ui_core::Icon::undo, Gui::PresetPanel::makeSaveButtonStyle());
}

std::unique_ptr<ui_core::IconButton> PluginProcessorEditor::createRedoButton()
{
    return createHeaderIconButton ("redo", ui_core::Icon::redo, Gui::PresetPanel::makeSaveButtonStyle());
}

ui_core::InlineComboBox::Style PluginProcessorEditor::makeComboBoxStyle()
{
    const auto& colours = ui_core::themeColours();
    const auto& control = getControlStyle();
    ui_core::InlineComboBox::Style s;
    s.valueFont = valueFont();
    s.labelFont = labelFont();
    s.justification = juce::Justification::centred;
    s.labelColour = colours.secondaryText;
    s.valueColour = colours.accent;
    s.gap = 2;
    // The combo's hover look comes from the shared control style, like the switches'.
    s.hoverBackgroundColour = control.hoverFillColour;
    s.hoverBackgroundOpacity = control.hoverOpacity;
    s.hoverOutlineColour = control.borderColour;
    s.hoverOutlineOpacity = control.borderOpacity;
    s.hoverOutlineThickness = control.borderThickness;
    s.cornerRadius = control.cornerRadius;
    s.paddingX = ui_core::sizeTokens()[0];
    s.paddingY = ui_core::sizeTokens()[4];
    s.popup = { valueFont(), colours.popupBackground, colours.secondaryText, colours.accent, ui_core::withOpacity (ui_core::textColours().textInverse, control.hoverOpacity) };
    return s;
}

std::unique_ptr<ui_core::InlineComboBox> PluginProcessorEditor::createOversamplingComboBox()
{
    auto combo = std::make_unique<ui_core::InlineComboBox> ("Oversample");
    const auto style = makeComboBoxStyle();
    combo->setStyle (style);
    // One item per oversampling index, with id index + 1 and the factor 2^index as text; e.g. a
    // maximum index of 3 gives 1x, 2x, 4x and 8x.
    for (int index = 0; index <= PluginSettings::maxOversamplingIndex; ++index)
        combo->addItem (juce::String (1 << index) + "x", index + 1);

    // Wide enough for the label or the value text 16x, whichever measures wider, plus padding on
    // both sides.
    const auto width = juce::jmax (textWidth (style.labelFont, "Oversample"), textWidth (style.valueFont, "16x"));
    combo->setSize (width + 2 * style.paddingX, controlHeight);
    combo->setTooltip ("Increase internal sampling rate to mitigate aliasing artifacts.");
    return combo;
}

ui_core::MixerDisplay::Style PluginProcessorEditor::makeMixerDisplayStyle()
{
    const auto& colours = ui_core::themeColours();
    const auto& readout = getEditorStyle().mixerReadout;
    ui_core::MixerDisplay::Style s;
    s.valueFont = valueFont();
    s.labelFont = labelFont();
    s.labelColour = colours.secondaryText;
    s.valueColour = colours.accent;
    s.backgroundColour = readout.backgroundColour;
    s.hoverBackgroundColour = readout.hoverBackgroundColour;
    s.pressedBackgroundColour = readout.pressedBackgroundColour;
    s.backgroundOpacity = readout.backgroundOpacity;
    s.hoverBackgroundOpacity = readout.hoverBackgroundOpacity;
    s.pressedBackgroundOpacity = readout.pressedBackgroundOpacity;
    s.borderColour = readout.borderColour;
    s.borderOpacity = readout.borderOpacity;
    s.borderThickness = readout.borderThickness;
    s.cornerRadius = readout.cornerRadius;
    s.paddingX = ui_core::sizeTokens()[0];
    s.paddingY = ui_core::sizeTokens()[4];
    return s;
}

ui_panels::MixerControlsPanel::Style PluginProcessorEditor::makeMixerPanelStyle()
{
    const auto& panel = getEditorStyle().mixerPanel;
    ui_panels::MixerControlsPanel::Style s;
    s.backgroundColour = panel.backgroundColour;
    s.backgroundOpacity = panel.backgroundOpacity;
    s.borderColour = panel.borderColour;
    s.borderOpacity = panel.borderOpacity;
    s.borderThickness = panel.borderThickness;
    s.cornerRadius = panel.cornerRadius;
    s.shadowOpacity = panel.shadowOpacity;
    s.shadowOffsetY = panel.shadowOffsetY;
    s.shadowRadius = panel.shadowRadius;
    s.knobSpacing = panel.knobSpacing;
    s.labelGap = panel.labelGap;
    s.margin = panel.margin;
    return s;
}

ui_core::InlineToggleButton::Style PluginProcessorEditor::makeToggleStyle()
{
    const auto& colours = ui_core::themeColours();
    const auto& control = getControlStyle();
    ui_core::InlineToggleButton::Style s;
    s.labelColour = colours.secondaryText;
    s.dotOffColour = colours.border;
    s.dotOnColour = colours.accent;
    s.dotDiameter = 8.0f;
    s.gap = 2;
    // Both backgrounds are transparent, so on and off show only by the dot colour.
    s.backgroundOffColour = juce::Colours::transparentBlack;
    s.backgroundOnColour = juce::Colours::transparentBlack;
    s.hoverFillColour = control.hoverFillColour;
    s.hoverFillOpacity = control.hoverOpacity;
    s.hoverOutlineColour = control.borderColour;
    s.hoverOutlineOpacity = control.borderOpacity;
    s.hoverOutlineThickness = control.borderThickness;
    s.font = labelFont();
    s.paddingX = ui_core::sizeTokens()[0];
    s.paddingY = ui_core::sizeTokens()[4];
    s.cornerRadius = control.cornerRadius;
    return s;
}

std::unique_ptr<ui_core::InlineToggleButton> PluginProcessorEditor::createDcBlockToggle()
{
    return createSwitch ("DC Block", "DC blocking filter. Removes DC offset from the audio signal\nusing a high-pass filter with a very low cutoff frequency.\n\nRecommended: ON for all applications.");
}

std::unique_ptr<ui_core::InlineToggleButton> PluginProcessorEditor::createSoftClipToggle()
{
    return createSwitch ("Soft Clip", "Soft clipping limiter. Applies gentle saturation to signals\napproaching the clip threshold, preventing harsh digital clipping.\n\nRecommended: ON (safety feature).");
}
