/*
 * Shows one centred label that reads a default title until setActiveHarmonic names a slider, and
 * uses the highlight colour while one is named.
 */
#include "ui/editing/HarmonicBalanceDisplay.h"

#include "ui/theme/ThemeTokens.h"
#include "ui/theme/Typefaces.h"

namespace ui_components
{

HarmonicBalanceDisplay::HarmonicBalanceDisplay()
{
    ui_core::DynamicLabel::Style style;
    style.textColour = ui_core::themeColours().secondaryText;
    style.highlightColour = ui_core::themeColours().accentText;
    style.font = ui_core::makeSansMediumFont (14.0f);
    style.justification = juce::Justification::centred;
    label.setStyle (style);
    label.setText ("Harmonic Balance");

    addAndMakeVisible (label);
}

void HarmonicBalanceDisplay::setActiveHarmonic (int index)
{
    // For example, 3 reads "Harmonic 3 Mix" highlighted, 0 reads "Wavetable Mix", and -1 returns
    // to the plain title.
    label.setHighlighted (index >= 0);

    if (index < 0)
        label.setText ("Harmonic Balance");
    else if (index == 0)
        label.setText ("Wavetable Mix");
    else
        label.setText ("Harmonic " + juce::String (index) + " Mix");
}

void HarmonicBalanceDisplay::resized()
{
    label.setBounds (getLocalBounds());
}

} // namespace ui_components
