#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstddef>
#include <vector>

namespace Service
{

/** The bytes of a preset file built from a base table. */
struct PresetSerializeResult
{
    bool success = false;
    juce::MemoryBlock data;
    juce::String errorMessage;
};

/** The base table decoded from a preset tree. */
struct PresetDeserializeResult
{
    bool success = false;
    std::vector<double> baseLayer;
    juce::String errorMessage;
};

/** Preset files larger than this are not read; a real one is about 110 KB. */
constexpr size_t maxPresetFileBytes = 4 * 1024 * 1024;

/** Builds the bytes of a ".tfunc" file: a "Preset" tree whose base table is stored zlib-compressed. Any thread. */
PresetSerializeResult serializePreset (const std::vector<double>& baseLayer, int tableSize);

/** Checks a tree read from a preset file and decodes its base table of expectedTableSize values. Any thread. */
PresetDeserializeResult deserializePreset (const juce::ValueTree& tree, int expectedTableSize);

/**
    Reads the one tree a preset file holds from untrusted bytes: an invalid tree unless the bytes
    are exactly one well-formed tree within the preset limits. Any thread.
*/
juce::ValueTree readPresetTree (const void* data, size_t numBytes);

/** The tree's "formatVersion" as an int, 0 when absent; a double out of int range saturates, NaN reads as 0. */
int getPresetFormatVersion (const juce::ValueTree& tree);

} // namespace Service
