#include "visuals/support/ScreenGrab.h"

#include <cstdlib>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace zyo::test
{
void prepareBareXServer()
{
    static Display* keeper = nullptr;
    if (keeper != nullptr)
        return;

    keeper = XOpenDisplay (nullptr);
    if (keeper == nullptr)
        return;

    for (auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                        "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                        "_MOTIF_WM_HINTS", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO",
                        "_NET_WM_ALLOWED_ACTIONS", "_NET_FRAME_EXTENTS", "_NET_WORKAREA" })
        XInternAtom (keeper, name, False);
    XSync (keeper, False);
}

namespace
{
int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}

// Before main, as a host or JUCE's standalone wrapper would do it: Xlib thread support (the
// render threads and the message thread share JUCE's connection), errors that do not end the
// process (JUCE sends some requests that a bare server refuses), and the missing atoms.
const struct XClientPreparation
{
    XClientPreparation()
    {
        if (std::getenv ("DISPLAY") == nullptr)
            return;
        XInitThreads();
        XSetErrorHandler (ignoreXError);
        prepareBareXServer();
    }
} xClientPreparation;
} // namespace

juce::Image grabScreenArea (const juce::Component& component)
{
    const auto area = component.getScreenBounds();
    if (area.isEmpty())
        return {};

    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return {};

    juce::Image result;
    const auto root = DefaultRootWindow (display);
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

juce::File saveScreenshot (const juce::Image& image, const juce::String& name)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                            .getParentDirectory()
                            .getChildFile ("screenshots");
    folder.createDirectory();
    const auto file = folder.getChildFile (name + ".png");
    file.deleteFile();

    juce::PNGImageFormat png;
    if (juce::FileOutputStream stream (file); stream.openedOk())
        png.writeImageToStream (image, stream);
    return file;
}
} // namespace zyo::test
