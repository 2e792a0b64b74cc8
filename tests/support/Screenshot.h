#pragma once

#include <juce_graphics/juce_graphics.h>

namespace zyo::test
{
// True when both images have the same bounds and every pixel alike.
inline bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

// The smallest rectangle holding every pixel of the area that passes the test; empty when none does.
template <typename PixelTest>
juce::Rectangle<int> boundsOfPixels (const juce::Image& image, juce::Rectangle<int> area, PixelTest&& passes)
{
    juce::Rectangle<int> found;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (passes (image.getPixelAt (x, y)))
                found = found.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : found.getUnion ({ x, y, 1, 1 });
    return found;
}

// Writes the image as a PNG into "screenshots" next to the test program (the build folder), for
// a look; returns the file.
inline juce::File saveScreenshot (const juce::Image& image, const juce::String& name)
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
