#include "services/TextFileReader.h"

namespace zyo
{
bool TextFileReader::read (const juce::File& file, juce::int64 maxBytes, juce::String& text)
{
    text.clear();

    if (! file.existsAsFile() || file.getSize() > maxBytes)
        return false;

    juce::FileInputStream in (file);

    if (! in.openedOk())
        return false;

    // The size may have changed since it was checked: read one byte past the
    // cap to tell a file that grew.
    juce::MemoryBlock data;
    const auto numRead = in.readIntoMemoryBlock (data, (ssize_t) maxBytes + 1);

    if (numRead > (size_t) maxBytes || in.getStatus().failed())
        return false;

    text = juce::String::createStringFromData (data.getData(), (int) data.getSize());
    return true;
}
} // namespace zyo
