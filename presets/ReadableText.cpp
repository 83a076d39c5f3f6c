#include "presets/ReadableText.h"

#include <cstring>
#include <string>

namespace Service
{
namespace
{
    const char* const replacementCharacter = "\xef\xbf\xbd"; // U+FFFD in UTF-8

    /** The number of bytes of the well-formed UTF-8 character at the start, or 0 when there is none. */
    size_t wellFormedLength (const unsigned char* bytes, size_t available) noexcept
    {
        const auto lead = bytes[0];
        if (lead < 0x80)
            return 1;

        // The lead byte gives the length and the range of the second byte, which rules out overlong
        // forms, surrogates and code points above U+10FFFF; later bytes are 0x80 to 0xbf.
        size_t length = 0;
        unsigned char low = 0x80, high = 0xbf;
        if (lead >= 0xc2 && lead <= 0xdf)
            length = 2;
        else if (lead >= 0xe0 && lead <= 0xef)
        {
            length = 3;
            low = lead == 0xe0 ? 0xa0 : 0x80;
            high = lead == 0xed ? 0x9f : 0xbf;
        }
        else if (lead >= 0xf0 && lead <= 0xf4)
        {
            length = 4;
            low = lead == 0xf0 ? 0x90 : 0x80;
            high = lead == 0xf4 ? 0x8f : 0xbf;
        }

        if (length == 0 || length > available || bytes[1] < low || bytes[1] > high)
            return 0;

        for (size_t k = 2; k < length; ++k)
            if (bytes[k] < 0x80 || bytes[k] > 0xbf)
                return 0;

        return length;
    }
} // namespace

juce::String ReadableText::from (const juce::String& text)
{
    // Read as the bytes the string holds, not through the framework's decoding.
    const auto* bytes = reinterpret_cast<const unsigned char*> (text.toRawUTF8());
    const size_t size = std::strlen (text.toRawUTF8());
    std::string readable;
    readable.reserve (size);

    for (size_t i = 0; i < size;)
    {
        const auto length = wellFormedLength (bytes + i, size - i);

        if (length > 0)
            readable.append (reinterpret_cast<const char*> (bytes + i), length);
        else
            readable.append (replacementCharacter);

        i += juce::jmax<size_t> (length, 1);
    }

    return juce::String::fromUTF8 (readable.data(), static_cast<int> (readable.size()));
}

} // namespace Service
