#pragma once

#include <juce_core/juce_core.h>

namespace Service
{

/**
    Names and paths from the file system, made fit to show. A Linux file name is bytes and need not
    be UTF-8; a string holding such bytes keeps them (files are opened by them), but the framework's
    own text functions decode bad bytes into other characters or read and write past them. Any thread.
*/
class ReadableText
{
public:
    /** The text as it is when it is valid UTF-8, else with U+FFFD in place of every byte that is not part of a well-formed character. */
    static juce::String from (const juce::String& text);
};

} // namespace Service
