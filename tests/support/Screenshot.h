#pragma once

#include <juce_graphics/juce_graphics.h>

namespace zyo::test
{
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
