#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui_core
{

/**
    Keeps a component's picture in an image of its own, the component's children included. Only
    the areas the component asked to repaint are painted again, always from the image's corner, and
    every paint of the window copies the image. Where the smoothing of a curve, a circle or a glyph
    falls depends on where a paint starts, and a window starts each paint where its changed area
    starts: painted straight into the window, a picture built up from many partial repaints would
    differ from a full paint. Installed with Component::setCachedComponentImage. Message thread.
*/
class PictureCache : public juce::CachedComponentImage
{
public:
    explicit PictureCache (juce::Component& owner);

    void paint (juce::Graphics& g) override;
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>& area) override;
    void releaseResources() override;

private:
    juce::Component& owner;
    juce::Image image;
    float imageScale = 1.0f;
    juce::RectangleList<int> stale; // in the owner's coordinates

    JUCE_DECLARE_NON_COPYABLE (PictureCache)
};

} // namespace ui_core
