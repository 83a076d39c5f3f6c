#pragma once

#include "ui/widgets/DynamicLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui_components
{

/** Names the harmonic slider under the mouse, or reads "Harmonic Balance" when there is none. Message thread. */
class HarmonicBalanceDisplay : public juce::Component
{
public:
    HarmonicBalanceDisplay();

    /** -1 for none, 0 for the wavetable mix, n for harmonic n; highlighted while a slider is named. */
    void setActiveHarmonic (int index);

    const ui_core::DynamicLabel& getLabel() const noexcept { return label; }

    void resized() override;

private:
    ui_core::DynamicLabel label;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarmonicBalanceDisplay)
};

} // namespace ui_components
