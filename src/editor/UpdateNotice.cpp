#include "editor/UpdateNotice.h"

#include "services/UpdateCheck.h"

namespace zyo
{
bool UpdateNotice::isUpdateAvailable()
{
    const juce::File cache (juce::String (version::getVersionFilePath()));
    const auto exists = cache.existsAsFile();
    const auto modified = exists ? cache.getLastModificationTime() : juce::Time();
    const auto size = exists ? cache.getSize() : (juce::int64) -1;

    if (! known || exists != lastExists || modified != lastModified || size != lastSize)
    {
        available = version::isUpdateAvailable();
        lastExists = exists;
        lastModified = modified;
        lastSize = size;
        known = true;
    }
    return available;
}
} // namespace zyo
