#include "visuals/support/ScreenGrab.h"

#include <cstdlib>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace zyo::test
{
namespace
{
int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}

// Before main, as JUCE's standalone wrapper or a host does: an X error (a bare server refuses
// some requests, and a driver below OpenGL 3.2 refuses the 3.2 context JUCE asks for first)
// must not end the process. Xlib's default handler would.
const struct XErrorTolerance
{
    XErrorTolerance() { XSetErrorHandler (ignoreXError); }
} xErrorTolerance;
} // namespace

juce::Image grabScreenArea (const juce::Component& component)
{
    auto area = component.getScreenBounds();
    if (area.isEmpty())
        return {};

    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return {};

    juce::Image result;
    const auto root = DefaultRootWindow (display);
    // Only what lies on the screen can be read (a wide editor may pass its right edge).
    const auto screen = DefaultScreen (display);
    area = area.getIntersection ({ 0, 0, DisplayWidth (display, screen), DisplayHeight (display, screen) });
    if (area.isEmpty())
    {
        XCloseDisplay (display);
        return {};
    }

    if (auto* xImage = XGetImage (display, root, area.getX(), area.getY(), (unsigned) area.getWidth(),
                                  (unsigned) area.getHeight(), AllPlanes, ZPixmap))
    {
        result = juce::Image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
        const juce::Image::BitmapData out (result, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < area.getHeight(); ++y)
        {
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const auto pixel = XGetPixel (xImage, x, y);
                out.setPixelColour (x, y, juce::Colour ((juce::uint8) ((pixel & xImage->red_mask) >> 16),
                                                        (juce::uint8) ((pixel & xImage->green_mask) >> 8),
                                                        (juce::uint8) (pixel & xImage->blue_mask)));
            }
        }
        XDestroyImage (xImage);
    }

    XCloseDisplay (display);
    return result;
}

int countChildWindows (const juce::Component& desktopComponent)
{
    auto* peer = desktopComponent.getPeer();
    if (peer == nullptr)
        return -1;

    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return -1;

    int count = -1;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int numChildren = 0;
    if (XQueryTree (display, (Window) peer->getNativeHandle(), &root, &parent, &children, &numChildren) != 0)
    {
        count = 0;
        for (unsigned int i = 0; i < numChildren; ++i)
        {
            XWindowAttributes attributes {};
            if (XGetWindowAttributes (display, children[i], &attributes) != 0 && attributes.map_state == IsViewable
                && attributes.width > 1 && attributes.height > 1)
                ++count;
        }
        if (children != nullptr)
            XFree (children);
    }

    XCloseDisplay (display);
    return count;
}
} // namespace zyo::test
