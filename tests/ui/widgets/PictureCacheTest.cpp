#include "ui/widgets/PictureCache.h"

#include "harness/Snapshot.h"

#include <gtest/gtest.h>

namespace
{
using namespace ui_test;

/** Small circles and a diagonal: shapes whose smoothing depends on where a paint starts. */
struct Dots : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        ++paints;
        g.fillAll (juce::Colour (0xff141414));
        g.setColour (juce::Colour (0xffdbd7d7));
        for (int i = 0; i < 12; ++i)
            g.fillEllipse (10.3f + 23.7f * static_cast<float> (i), 7.9f + 17.1f * static_cast<float> (i), 9.375f, 9.375f);
        g.drawLine (0.0f, 0.0f, static_cast<float> (getWidth()), static_cast<float> (getHeight()), 1.5f);
    }

    int paints = 0;
};

/** The window's stand-in, holding the component at its corner as a host's window holds the editor. */
struct Window : juce::Component
{
    Window()
    {
        setSize (300, 220);
        dots.setSize (300, 220);
        dots.setOpaque (true);
        addAndMakeVisible (dots);
        setVisible (true);
    }

    Dots dots;
};

TEST (PictureCache, WhateverPartTheWindowRepaintsItShowsWhatAFullPaintDraws)
{
    for (const bool cached : { false, true })
    {
        Window window;
        if (cached)
            window.dots.setCachedComponentImage (new ui_core::PictureCache (window.dots));
        const auto whole = snapshot (window.dots);
        snapshot (window); // the window shows it once

        int tilesThatDiffer = 0;
        for (int left = 1; left < 120; left += 7)
            for (int top = 1; top < 90; top += 11)
            {
                const juce::Rectangle<int> tile (left, top, 150, 100);
                window.dots.repaint (tile);
                tilesThatDiffer += countChangedPixels (repaintedWithin (whole, window, tile), whole, {}, 2) > 0 ? 1 : 0;
            }
        EXPECT_EQ (tilesThatDiffer == 0, cached) << (cached ? "with" : "without") << " the cache: " << tilesThatDiffer << " tiles differ";
    }
}

TEST (PictureCache, PaintsAgainOnlyWhatWasAskedAndKeepsTheWindowsDensity)
{
    for (const float scale : { 1.0f, 2.0f })
    {
        Window window;
        window.dots.setCachedComponentImage (new ui_core::PictureCache (window.dots));
        const auto full = snapshot (window, scale);
        EXPECT_EQ (window.dots.paints, 1);

        // A repaint of the window alone (an uncovered area, say) copies the kept picture.
        EXPECT_EQ (countChangedPixels (snapshot (window, scale), full), 0);
        EXPECT_EQ (window.dots.paints, 1) << "scale " << scale;

        // Smoothing at the edge of a clip may differ by a step or two from a paint of the whole.
        window.dots.repaint (20, 20, 10, 10);
        EXPECT_EQ (countChangedPixels (snapshot (window, scale), full, {}, 2), 0);
        EXPECT_EQ (window.dots.paints, 2) << "scale " << scale;
        EXPECT_EQ (countChangedPixels (snapshot (window, scale), snapshot (window.dots, scale), {}, 2), 0) << "at the window's density";
    }
}

} // namespace
