/*
 * Reads back what the X server shows, over a new Xlib connection that each call opens and that the
 * unique_ptr deleter closes on every return path. grabScreen copies a rectangle of the root window
 * into an RGB juce::Image pixel by pixel. screenPixel is a 1 x 1 grab of it. differingPixels
 * compares two such images with a per-channel tolerance, and screenPointer asks the server where
 * the pointer is; no state is kept between calls.
 */
#include "support/ScreenPixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <memory>

namespace test_support
{

namespace
{
    struct ImageDeleter
    {
        // An XImage is released with XDestroyImage, so the unique_ptr below needs this deleter
        // rather than delete.
        void operator() (XImage* image) const { XDestroyImage (image); }
    };
} // namespace

juce::Image grabScreen (juce::Rectangle<int> area)
{
    const std::unique_ptr<Display, decltype (&XCloseDisplay)> display (XOpenDisplay (nullptr), XCloseDisplay);
    // A missing server (XOpenDisplay gives null) and an empty area both yield an invalid Image,
    // which callers can test with isValid.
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
            // Red comes from bits 16 to 23 of the pixel value, green from 8 to 15 and blue from 0
            // to 7: 0x00ff8000 becomes (255, 128, 0).
            out.setPixelColour (x, y, juce::Colour (static_cast<juce::uint8> ((value >> 16) & 0xff), static_cast<juce::uint8> ((value >> 8) & 0xff), static_cast<juce::uint8> (value & 0xff)));
        }

    return image;
}

juce::Colour screenPixel (juce::Point<int> position)
{
    const auto image = grabScreen ({ position.x, position.y, 1, 1 });
    return image.isValid() ? image.getPixelAt (0, 0) : juce::Colours::black;
}

int differingPixels (const juce::Image& a, const juce::Image& b)
{
    const auto near = [] (juce::Colour x, juce::Colour y)
    {
        constexpr int tolerance = 12;
        // Example: (100, 100, 100) against (112, 100, 100) is near and not counted; against (113,
        // 100, 100) it is counted.
        return std::abs (x.getRed() - y.getRed()) <= tolerance && std::abs (x.getGreen() - y.getGreen()) <= tolerance
               && std::abs (x.getBlue() - y.getBlue()) <= tolerance;
    };

    const juce::Image::BitmapData first (a, juce::Image::BitmapData::readOnly), second (b, juce::Image::BitmapData::readOnly);
    int count = 0;
    // The loops run over a's size only, so b must be at least as large.
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (! near (first.getPixelColour (x, y), second.getPixelColour (x, y)))
                ++count;
    return count;
}

std::optional<juce::Point<int>> screenPointer()
{
    const std::unique_ptr<Display, decltype (&XCloseDisplay)> display (XOpenDisplay (nullptr), XCloseDisplay);
    if (display == nullptr)
        return std::nullopt;

    ::Window root = 0, child = 0;
    int x = 0, y = 0, windowX = 0, windowY = 0;
    unsigned int buttons = 0;
    // XQueryPointer returns False when the pointer is on another screen than this root window; x
    // and y are relative to the root, and the window-relative values are not used.
    if (! XQueryPointer (display.get(), DefaultRootWindow (display.get()), &root, &child, &x, &y, &windowX, &windowY, &buttons))
        return std::nullopt;
    return juce::Point<int> (x, y);
}

} // namespace test_support
