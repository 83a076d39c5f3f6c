/*
 * Creates typefaces from font data compiled into the library and hands them out by family and
 * weight. Each face lives in its own function-local static, so it is created only when first
 * requested and every later request shares that pointer. getTypeface maps a family and weight onto
 * one of the stored faces, and the two make functions wrap the medium sans and mono faces at a
 * given height.
 */
#include "ui/theme/Typefaces.h"

#include "VeltraneAssets.h"

namespace ui_core
{
namespace
{
    juce::Typeface::Ptr load (const char* data, int size)
    {
        return juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size));
    }

    // One static per face: created on first use, released at unload in reverse order of creation.
    const juce::Typeface::Ptr& monoRegular()
    {
        static const auto face = load (VeltraneAssets::JetBrainsMonoRegular_ttf, VeltraneAssets::JetBrainsMonoRegular_ttfSize);
        return face;
    }

    const juce::Typeface::Ptr& monoMedium()
    {
        static const auto face = load (VeltraneAssets::JetBrainsMonoMedium_ttf, VeltraneAssets::JetBrainsMonoMedium_ttfSize);
        return face;
    }

    const juce::Typeface::Ptr& monoBold()
    {
        static const auto face = load (VeltraneAssets::JetBrainsMonoBold_ttf, VeltraneAssets::JetBrainsMonoBold_ttfSize);
        return face;
    }

    const juce::Typeface::Ptr& roundedRegular()
    {
        static const auto face = load (VeltraneAssets::QuicksandRegular_ttf, VeltraneAssets::QuicksandRegular_ttfSize);
        return face;
    }

    const juce::Typeface::Ptr& roundedMedium()
    {
        static const auto face = load (VeltraneAssets::QuicksandMedium_ttf, VeltraneAssets::QuicksandMedium_ttfSize);
        return face;
    }

    const juce::Typeface::Ptr& roundedBold()
    {
        static const auto face = load (VeltraneAssets::QuicksandBold_ttf, VeltraneAssets::QuicksandBold_ttfSize);
        return face;
    }

    const juce::Typeface::Ptr& sansRegular()
    {
        static const auto face = load (VeltraneAssets::LatoRegular_ttf, VeltraneAssets::LatoRegular_ttfSize);
        return face;
    }

    const juce::Typeface::Ptr& sansMedium()
    {
        static const auto face = load (VeltraneAssets::LatoMedium_ttf, VeltraneAssets::LatoMedium_ttfSize);
        return face;
    }
} // namespace

juce::Typeface::Ptr getTypeface (FontFamily family, FontWeight weight)
{
    // Each switch covers all four declared weights and returns from every case. A weight value
    // outside them, or a family other than Mono and Rounded, falls through to the sans Regular
    // face.
    if (family == FontFamily::Mono)
    {
        switch (weight)
        {
            case FontWeight::Bold:
                return monoBold();
            // Mono Medium serves SemiBold as well, since no mono SemiBold face is loaded.
            case FontWeight::Medium:
            case FontWeight::SemiBold:
                return monoMedium();
            case FontWeight::Regular:
                return monoRegular();
        }
    }
    else if (family == FontFamily::Rounded)
    {
        switch (weight)
        {
            // Rounded has no SemiBold data either, but it steps up to the bold face where Mono
            // steps down to medium.
            case FontWeight::Bold:
            case FontWeight::SemiBold:
                return roundedBold();
            case FontWeight::Medium:
                return roundedMedium();
            case FontWeight::Regular:
                return roundedRegular();
        }
    }

    return sansRegular();
}

// The sans Medium face is reached only here, never through getTypeface.
juce::Font makeSansMediumFont (float height)
{
    return juce::Font (sansMedium()).withHeight (height);
}

// Returns the same shared mono Medium face that getTypeface gives for Mono Medium and SemiBold.
juce::Font makeMonoMediumFont (float height)
{
    return juce::Font (monoMedium()).withHeight (height);
}

} // namespace ui_core
