#include "ui/widgets/PictureCache.h"

namespace ui_core
{

PictureCache::PictureCache (juce::Component& ownerToKeep)
    : owner (ownerToKeep)
{
}

void PictureCache::paint (juce::Graphics& g)
{
    const auto bounds = owner.getLocalBounds();
    if (bounds.isEmpty())
        return;

    // Kept at the window's pixel density, so copying it back is a plain copy.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto size = (bounds.toFloat() * scale).getSmallestIntegerContainer();
    if (! image.isValid() || imageScale != scale || image.getWidth() != size.getWidth() || image.getHeight() != size.getHeight())
    {
        image = juce::Image (owner.isOpaque() ? juce::Image::RGB : juce::Image::ARGB, size.getWidth(), size.getHeight(), true);
        imageScale = scale;
        stale = bounds;
    }

    stale.clipTo (bounds);
    if (! stale.isEmpty())
    {
        juce::RectangleList<int> inImage;
        for (const auto& r : stale)
            inImage.add ((r.toFloat() * scale).getSmallestIntegerContainer());

        if (! owner.isOpaque())
            for (const auto& r : inImage)
                image.clear (r);

        juce::LowLevelGraphicsSoftwareRenderer context (image, {}, inImage);
        context.addTransform (juce::AffineTransform::scale (scale));
        juce::Graphics painter (context);
        owner.paintEntireComponent (painter, true);
        stale.clear();
    }

    // Only the part that this paint may change: a clip that leaves out most of the image is
    // costly for the renderer to apply to all of it.
    const auto shown = (g.getClipBounds().getIntersection (bounds).toFloat() * scale).getSmallestIntegerContainer().getIntersection (image.getBounds());
    if (shown.isEmpty())
        return;

    g.setColour (juce::Colours::black.withAlpha (owner.getAlpha()));
    g.drawImageTransformed (image.getClippedImage (shown), juce::AffineTransform::translation (shown.getPosition().toFloat()).scaled (1.0f / scale));
}

bool PictureCache::invalidateAll()
{
    stale = owner.getLocalBounds();
    return true;
}

bool PictureCache::invalidate (const juce::Rectangle<int>& area)
{
    stale.add (area);
    return true;
}

void PictureCache::releaseResources()
{
    image = {};
}

} // namespace ui_core
