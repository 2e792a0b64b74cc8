#pragma once

#include <juce_core/juce_core.h>

namespace zyo
{
// Whether the update cache announces a newer version, read again only when the cache file's
// size or modification time changed (the top bar asks on every mouse move and paint).
// File times have a coarse resolution: a file written shortly before the last read may have
// been written again since with the same stamp, so it is read again until it has aged.
class UpdateNotice
{
public:
    bool isUpdateAvailable();

private:
    juce::Time lastModified;
    juce::Time lastRead;
    juce::int64 lastSize = -1;
    bool lastExists = false;
    bool known = false;
    bool available = false;
};
} // namespace zyo
