#pragma once

#include "ui/theme/IconButtonStyle.h"
#include "ui/theme/PopupMenuStyle.h"
#include "ui/theme/TextEditorStyle.h"
#include "ui/theme/ThemeTokens.h"
#include "ui/theme/VerticalSliderStyle.h"
#include "ui/theme/WaveformVisualizerStyle.h"

namespace ui_core
{

// The editor's style records, built from the theme tokens. Each returns a fresh record.

/** An icon button in a variant's backgrounds with the given icon colours; no toggled outline, the default padding and icon size. */
IconButtonStyle makeIconButtonStyle (const ButtonVariant& variant, juce::Colour normalIcon, juce::Colour hoverIcon, juce::Colour toggledIcon);

/** The four editing-mode buttons. */
IconButtonStyle makeModeButtonStyle();
/** The transfer-function panel's option buttons. */
IconButtonStyle makeOptionButtonStyle();
/** The harmonic mode's sliders. */
VerticalSliderStyle makeHarmonicSliderStyle();
/** The equation input. */
TextEditorStyle makeTextEditorStyle();
/** The option menus and the preset menu. */
PopupMenuStyle makePopupMenuStyle();
/** The curve view. */
WaveformVisualizerStyle makeVisualiserStyle();

} // namespace ui_core
