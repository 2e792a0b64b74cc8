#pragma once

#include <juce_core/juce_core.h>

namespace zyo::test
{
// Writes text (line feeds as written) to file, creating its folder; returns the file.
inline juce::File writeFile (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText (text, false, false, "\n");
    return file;
}
} // namespace zyo::test
