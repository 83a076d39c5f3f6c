/*
 * These functions read what the X server shows by copying a region of the root window into a JUCE
 * RGB image. grabScreen opens and closes its own display connection on each call and returns an
 * empty image on failure. screenPixel is a 1×1 grab that returns black when the grab fails.
 */
#include "ScreenPixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace host_test
{

namespace
{
    // This deleter frees the XImage on every return path.
    struct ImageDeleter
    {
        void operator() (XImage* image) const { XDestroyImage (image); }
    };
} // namespace

juce::Image grabScreen (juce::Rectangle<int> area)
{
    // A null display name makes Xlib use the DISPLAY environment variable.
    const std::unique_ptr<Display, decltype (&XCloseDisplay)> display (XOpenDisplay (nullptr), XCloseDisplay);
    if (display == nullptr || area.isEmpty())
        return {};

    XSync (display.get(), False);
    const std::unique_ptr<XImage, ImageDeleter> pixels (XGetImage (display.get(), DefaultRootWindow (display.get()), area.getX(), area.getY(), static_cast<unsigned int> (area.getWidth()), static_cast<unsigned int> (area.getHeight()), AllPlanes, ZPixmap));
    if (pixels == nullptr)
        return {};

    juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
    juce::Image::BitmapData out (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
        {
            const auto value = XGetPixel (pixels.get(), x, y);
            // Red, green and blue come from bits 16–23, 8–15 and 0–7 of the pixel value. For
            // example, 0x336699 gives 0x33, 0x66 and 0x99.
            out.setPixelColour (x, y, juce::Colour (static_cast<juce::uint8> ((value >> 16) & 0xff), static_cast<juce::uint8> ((value >> 8) & 0xff), static_cast<juce::uint8> (value & 0xff)));
        }

    return image;
}

juce::Colour screenPixel (juce::Point<int> position)
{
    const auto image = grabScreen ({ position.x, position.y, 1, 1 });
    return image.isValid() ? image.getPixelAt (0, 0) : juce::Colours::black;
}

} // namespace host_test
