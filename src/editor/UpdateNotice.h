#pragma once

#include <juce_core/juce_core.h>

namespace zyo
{
// Whether the update cache announces a newer version, read again only when the cache file's
// size or modification time changed (the top bar asks on every mouse move and paint).
class UpdateNotice
{
public:
    bool isUpdateAvailable();

private:
    juce::Time lastModified;
    juce::int64 lastSize = -1;
    bool lastExists = false;
    bool known = false;
    bool available = false;
};
} // namespace zyo
