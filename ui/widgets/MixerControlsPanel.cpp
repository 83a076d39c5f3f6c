/*
 * Builds a panel of three rotary knobs (input gain, output gain and mix), each with a text label
 * above it. The constructor creates the knobs and labels and styles them from the theme. setStyle
 * lays the panel out again, and resized places the three label-and-knob columns centred within the
 * margins. paint fills the panel outline opaque first, then draws the shadow, the styled fill and
 * the border.
 */
#include "ui/widgets/MixerControlsPanel.h"

#include "ui/theme/ColourRules.h"
#include "ui/theme/ThemeTokens.h"
#include "ui/theme/TypeScale.h"
#include "ui/widgets/PanelOutline.h"

namespace ui_panels
{

MixerControlsPanel::MixerControlsPanel()
{
    // The gain knobs run from -24 to 24 in steps of 0.01 and return to 0 on double-click. The mix
    // knob runs from 0 to 100 in whole steps and returns to 100.
    inputGainKnob = createGainKnob();
    outputGainKnob = createGainKnob();
    mixKnob = createKnob();
    mixKnob->setRange (0.0, 100.0, 1.0);
    mixKnob->setDoubleClickReturnValue (true, 100.0);

    inputGainKnob->setTooltip ("Input gain applied before the transfer function.\nUse to drive the distortion harder or softer.");
    outputGainKnob->setTooltip ("Output gain applied after the transfer function.\nUse to compensate for volume changes from distortion.");
    mixKnob->setTooltip ("Dry/wet mix balance.\n0% = fully dry (original signal)\n100% = fully wet (processed signal)");
    for (auto* knob : getKnobs())
        addAndMakeVisible (*knob);

    inputGainLabel = std::make_unique<ui_core::TextLabel> ("Gain In");
    outputGainLabel = std::make_unique<ui_core::TextLabel> ("Gain Out");
    mixLabel = std::make_unique<ui_core::TextLabel> ("Mix");
    for (auto* label : getLabels())
    {
        label->setStyle (makeKnobLabelStyle());
        addAndMakeVisible (*label);
    }

    // Setting the size runs resized, which places the knobs and labels.
    setSize (270, 100);
}

MixerControlsPanel::~MixerControlsPanel()
{
    // Detaches every child before the member pointers delete the knobs and labels.
    removeAllChildren();
}

void MixerControlsPanel::setStyle (const Style& newStyle)
{
    if (newStyle == style)
        return;

    style = newStyle;
    // Margin, spacing and gap change positions, so layout runs again before the repaint.
    resized();
    repaint();
}

std::array<ui_core::Rotary3DKnob*, 3> MixerControlsPanel::getKnobs() const noexcept
{
    return { inputGainKnob.get(), outputGainKnob.get(), mixKnob.get() };
}

std::array<ui_core::TextLabel*, 3> MixerControlsPanel::getLabels() const noexcept
{
    return { inputGainLabel.get(), outputGainLabel.get(), mixLabel.get() };
}

std::unique_ptr<ui_core::Rotary3DKnob> MixerControlsPanel::createKnob()
{
    auto knob = std::make_unique<ui_core::Rotary3DKnob>();
    knob->setStyle (makeKnobStyle());
    knob->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    return knob;
}

std::unique_ptr<ui_core::Rotary3DKnob> MixerControlsPanel::createGainKnob()
{
    auto knob = createKnob();
    knob->setRange (-24.0, 24.0, 0.01);
    knob->setDoubleClickReturnValue (true, 0.0);
    return knob;
}

ui_core::Rotary3DKnob::Style MixerControlsPanel::makeKnobStyle()
{
    const auto& colours = ui_core::themeColours();
    ui_core::Rotary3DKnob::Style s;
    s.trackColour = ui_core::withOpacity (colours.mutedText, ui_core::opacityTokens()[13]);
    s.valueArcColour = colours.accent;
    s.arcThickness = 3.0f;
    s.startAngle = 2.3561945f;
    // The two angles differ by 4.712389, that is 3π/2 radians, a 270-degree sweep.
    s.endAngle = 7.0685835f;
    s.pointerWidth = 2.0f;
    s.showFocusOutline = false;
    s.bodyColour = colours.border;
    s.pointerColour = colours.accent;
    return s;
}

ui_core::TextLabel::Style MixerControlsPanel::makeKnobLabelStyle()
{
    const auto type = ui_core::makeFont (ui_core::typeLabel);
    ui_core::TextLabel::Style s;
    s.font = type.font;
    s.uppercase = type.uppercase;
    s.justification = juce::Justification::centred;
    s.textColour = ui_core::themeColours().secondaryText;
    s.disabledTextColour = ui_core::themeColours().border;
    s.backgroundColour = juce::Colours::transparentBlack;
    s.paddingX = 0;
    s.paddingY = 0;
    s.showFocusOutline = false;
    s.focusOutlineColour = juce::Colours::transparentBlack;
    s.focusOutlineThickness = 1.0f;
    s.minHeight = juce::roundToInt (type.lineHeight);
    return s;
}

void MixerControlsPanel::resized()
{
    const int m = style.margin;
    const int s = style.knobSpacing;
    const int g = style.labelGap;
    const int lh = inputGainLabel->getIdealHeight();

    const int innerWidth = juce::jmax (0, getWidth() - 2 * m);
    const int innerHeight = juce::jmax (0, getHeight() - 2 * m);
    const int column = (innerWidth - 2 * s) / 3;
    // The knob size is the smaller of the column width and the height left after the label and
    // gap, but never below minimumKnobSize; when that floor applies, the row can spill past the
    // margins. Example: 270 by 100 with margin 8, spacing 16, gap 4 and label height 14 gives an
    // inner area of 254 by 84, column 74, knob 66 (floor not binding), x0 = 8 + (254-32-198)/2 =
    // 20 and y0 = 8.
    const int k = juce::jmax (minimumKnobSize, juce::jmin (innerHeight - g - lh, column));

    const int x0 = m + (innerWidth - 2 * s - 3 * k) / 2;
    const int y0 = m + (innerHeight - k - g - lh) / 2;

    const auto knobs = getKnobs();
    const auto labels = getLabels();
    for (int i = 0; i < 3; ++i)
    {
        const int x = x0 + i * (k + s);
        // Each label is widened by half the spacing on both sides, so neighbouring labels meet and
        // the centred text sits over its knob.
        labels[static_cast<size_t> (i)]->setBounds (x - s / 2, y0, k + s, lh);
        knobs[static_cast<size_t> (i)]->setBounds (x, y0 + g + lh, k, k);
    }
}

void MixerControlsPanel::paint (juce::Graphics& g)
{
    const auto outline = joinedOutline (static_cast<float> (getWidth()), static_cast<float> (getHeight()), style.cornerRadius, RoundedEdge::top);

    // The panel opens over the curve: laid on the window's own background, its see-through fill
    // shows the knobs and labels as they look on the window, with no grid line or curve behind them.
    fillOutline (g, outline, ui_core::themeColours().background, 1.0f);
    // The shadow, fill and border are drawn in that order over the opaque base.
    shadow.draw (g, outline, style.shadowOpacity, style.shadowRadius, style.shadowOffsetY);
    fillOutline (g, outline, style.backgroundColour, style.backgroundOpacity);
    strokeOutline (g, outline, style.borderColour, style.borderOpacity, style.borderThickness);
}

} // namespace ui_panels
