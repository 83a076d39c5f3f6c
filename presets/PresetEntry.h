#pragma once

#include <juce_core/juce_core.h>

namespace Service
{

/** One preset file in the list, and whether it was found under the factory folder. */
struct PresetEntry
{
    juce::File file;
    bool isFactory = false;

    bool operator== (const PresetEntry&) const = default;
};

} // namespace Service
