/*
 * Checks that the cached panel shadow paints the same pixels as the framework's DropShadow for the
 * same rounded outline. It also checks that the cached blur is recomputed only when the outline,
 * blur radius or vertical offset changes. paintShadow draws one look into a fresh image, either
 * through a PanelShadow or through the framework, so the two can be compared pixel for pixel. The
 * test walks one PanelShadow object through a fixed sequence of looks, so each step's expectation
 * depends on what the steps before it left cached.
 */
#include "ui/widgets/PanelShadow.h"

#include "ui/theme/ColourRules.h"
#include "ui/widgets/PanelOutline.h"

#include "harness/Snapshot.h"

#include <gtest/gtest.h>

namespace
{
using ui_panels::PanelShadow;

struct ShadowLook
{
    juce::Rectangle<float> panel;
    float opacity;
    int radius, offsetY;
};

/** The shadow of a rounded panel drawn by the shadow object, or by the framework itself when there is none. */
juce::Image paintShadow (PanelShadow* shadow, const ShadowLook& look)
{
    // A cleared transparent image, so both ways of painting start from identical pixels.
    juce::Image image (juce::Image::ARGB, 200, 160, true);
    juce::Graphics g (image);
    const auto outline = ui_panels::roundedOutline (look.panel, 6.0f);
    // For the reference path, opacity 0 draws nothing, which the opacity-0 step expects the cached
    // shadow to match.
    if (shadow != nullptr)
        shadow->draw (g, outline, look.opacity, look.radius, look.offsetY);
    else if (look.opacity > 0.0f)
        juce::DropShadow (ui_core::withOpacity (juce::Colours::black, look.opacity), look.radius, { 0, look.offsetY }).drawForPath (g, outline);
    return image;
}

TEST (PanelShadow, LooksLikeTheFrameworksShadowAndBlursAgainOnlyWhenTheOutlineOrTheBlurChanges)
{
    struct Step
    {
        const char* name;
        ShadowLook look;
        bool blursAgain;
    };

    const juce::Rectangle<float> panel (20.0f, 20.0f, 150.0f, 100.0f);
    // Changing only opacity, even to 0, reuses the blur. A new width, blur radius 3 to 8 or offset
    // 1 to 4 each forces one new blur, and repeating a look forces none.
    const Step steps[] {
        { "first paint", { panel, 0.3f, 3, 1 }, true },
        { "next paint", { panel, 0.3f, 3, 1 }, false },
        { "another opacity", { panel, 0.6f, 3, 1 }, false },
        { "none at opacity 0", { panel, 0.0f, 3, 1 }, false },
        { "panel resized", { panel.withWidth (120.0f), 0.6f, 3, 1 }, true },
        { "wider blur", { panel.withWidth (120.0f), 0.6f, 8, 1 }, true },
        { "moved further down", { panel.withWidth (120.0f), 0.6f, 8, 4 }, true },
        { "unchanged again", { panel.withWidth (120.0f), 0.6f, 8, 4 }, false },
    };

    PanelShadow shadow;
    for (const auto& step : steps)
    {
        // The test reads a change of the rendered image's pixel-data address as a sign that the
        // blur was redone rather than reused.
        const auto* renderedBefore = shadow.getRenderedImage().getPixelData();
        const auto drawn = paintShadow (&shadow, step.look);

        // Allows each channel to differ by 1 from the framework's drawing, so only rounding may
        // differ.
        EXPECT_EQ (ui_test::countChangedPixels (drawn, paintShadow (nullptr, step.look), {}, 1), 0) << step.name;
        EXPECT_EQ (shadow.getRenderedImage().getPixelData() != renderedBefore, step.blursAgain) << step.name;
    }
}

} // namespace
