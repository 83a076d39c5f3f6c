/*
 * The constructor stores the range and the default in plain units. Both read and set pass every
 * value through finiteWithin against them.
 */
#include "plugin/HostParameter.h"

#include "engine/NumericGuards.h"

HostParameter::HostParameter (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId)
    : parameter (*tree.getParameter (parameterId))
    , raw (*tree.getRawParameterValue (parameterId))
    , minimum (parameter.getNormalisableRange().start)
    , maximum (parameter.getNormalisableRange().end)
    , defaultValue (parameter.convertFrom0to1 (parameter.getDefaultValue()))
{
}

float HostParameter::read() const noexcept
{
    // A relaxed load is enough here, because only this one value is read.
    return makeValid (raw.load (std::memory_order_relaxed));
}

float HostParameter::makeValid (float value) const noexcept
{
    return dsp_core::finiteWithin (value, minimum, maximum, defaultValue);
}

void HostParameter::set (float value) const
{
    // The comparison is made after clamping. So setting 50 dB while the maximum of 36 is already
    // held sends nothing.
    const float valid = makeValid (value);

    // As the parameter tree's own replacement does: an unchanged value sends nothing.
    if (raw.load() != valid)
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (valid));
}
