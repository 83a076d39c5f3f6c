/*
 * Pixel helpers for UI tests: pictures of components, a window-style repaint of part of a picture,
 * and counting or locating pixels by colour. Every colour comparison goes through isNear, which
 * checks all four channels against one tolerance. The counting helpers read pixels one at a time
 * with getPixelAt.
 */
#include "harness/Snapshot.h"

#include <cstdlib>
#include <cstring>

namespace ui_test
{

juce::Image snapshot (juce::Component& component, float scale)
{
    // Covers the whole local bounds at the given scale: 100x50 at scale 2 gives a 200x100 image.
    return component.createComponentSnapshot (component.getLocalBounds(), true, scale);
}

juce::Image snapshotOver (juce::Component& component, juce::Colour backdrop, float scale)
{
    const auto painted = snapshot (component, scale);
    // Left uncleared, since the opaque fill below covers every pixel.
    juce::Image result (juce::Image::ARGB, painted.getWidth(), painted.getHeight(), false);
    juce::Graphics g (result);
    // Alpha is forced to 1, so the result has no see-through pixels whatever backdrop is passed.
    g.fillAll (backdrop.withAlpha (1.0f));
    g.drawImageAt (painted, 0, 0);
    return result;
}

juce::Image repaintedWithin (const juce::Image& earlier, juce::Component& component, const juce::RectangleList<int>& area)
{
    auto image = earlier.createCopy();
    // The tile is the bounding box of all rectangles, clipped to the image: (0,0,10,10) and
    // (50,50,10,10) give (0,0,60,60).
    const auto tileArea = area.getBounds().getIntersection (image.getBounds());
    if (tileArea.isEmpty())
        return image;

    // The window paints its whole dirty region into one tile and copies each rectangle to the screen.
    juce::Image tile (image.getFormat(), tileArea.getWidth(), tileArea.getHeight(), true);
    auto inTile = area;
    // Rectangles move into tile coordinates: with the tile at (20,30), a rectangle at (25,35)
    // becomes (5,5).
    inTile.offsetAll (-tileArea.getX(), -tileArea.getY());
    {
        // The origin is shifted by minus the tile's position so the component draws in its own
        // coordinates, clipped to the rectangles rather than the whole box.
        juce::LowLevelGraphicsSoftwareRenderer context (tile, -tileArea.getPosition(), inTile);
        juce::Graphics g (context);
        component.paintEntireComponent (g, true);
    }

    juce::Image::BitmapData from (tile, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (image, juce::Image::BitmapData::writeOnly);
    // Only pixels inside the rectangles are copied back; the rest of the box keeps the earlier
    // picture. Whole rows are copied raw, which relies on the tile having the image's format.
    for (const auto& r : area)
    {
        // Parts outside the image are dropped, and the offset maps back: image pixel (25,35) reads
        // tile pixel (5,5).
        const auto copied = r.getIntersection (tileArea);
        for (auto y = copied.getY(); y < copied.getBottom(); ++y)
            std::memcpy (to.getPixelPointer (copied.getX(), y),
                         from.getPixelPointer (copied.getX() - tileArea.getX(), y - tileArea.getY()),
                         static_cast<size_t> (copied.getWidth() * to.pixelStride));
    }
    return image;
}

juce::Colour composite (juce::Colour backdrop, juce::Colour colour)
{
    // The backdrop is forced opaque, then the colour is laid over it by its own alpha.
    return backdrop.withAlpha (1.0f).overlaidWith (colour);
}

bool isNear (juce::Colour a, juce::Colour b, int tolerance)
{
    const auto near = [tolerance] (int x, int y)
    { return std::abs (x - y) <= tolerance; };

    // Alpha is compared too, so a half-transparent pixel matches its opaque colour only when the
    // tolerance spans the gap.
    return near (a.getAlpha(), b.getAlpha()) && near (a.getRed(), b.getRed()) && near (a.getGreen(), b.getGreen()) && near (a.getBlue(), b.getBlue());
}

int countPixels (const juce::Image& image, juce::Colour colour, int tolerance, juce::Rectangle<int> area)
{
    // An empty area means the whole image. An area wholly outside gives an empty region and a
    // count of 0.
    const auto region = area.isEmpty() ? image.getBounds() : area.getIntersection (image.getBounds());
    int count = 0;

    for (int y = region.getY(); y < region.getBottom(); ++y)
        for (int x = region.getX(); x < region.getRight(); ++x)
            if (isNear (image.getPixelAt (x, y), colour, tolerance))
                ++count;

    return count;
}

juce::Rectangle<int> boundsOfColour (const juce::Image& image, juce::Colour colour, int tolerance)
{
    juce::Rectangle<int> bounds;
    bool found = false;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (isNear (image.getPixelAt (x, y), colour, tolerance))
            {
                const juce::Rectangle<int> pixel (x, y, 1, 1);
                // The first match starts the bounds, so the default empty rectangle at (0,0) is
                // never joined into the union.
                bounds = found ? bounds.getUnion (pixel) : pixel;
                found = true;
            }

    return bounds;
}

int countChangedPixels (const juce::Image& before, const juce::Image& after, const juce::RectangleList<int>& leftOut, int tolerance)
{
    // Checked only in debug builds; the loops read both images over the size of before.
    jassert (before.getBounds() == after.getBounds());
    int count = 0;

    for (int y = 0; y < before.getHeight(); ++y)
        for (int x = 0; x < before.getWidth(); ++x)
            if (! isNear (before.getPixelAt (x, y), after.getPixelAt (x, y), tolerance) && ! leftOut.containsPoint ({ x, y }))
                ++count;

    return count;
}

int countSeeThroughPixels (const juce::Image& image)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() < 0xff)
                ++count;
    return count;
}

std::string describe (juce::Colour colour)
{
    // true includes the alpha channel in the text.
    return colour.toDisplayString (true).toStdString();
}

} // namespace ui_test
