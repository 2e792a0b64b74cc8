/*
 * Caches the answer of version::isUpdateAvailable and asks again only when the cache file's
 * existence, time or size differs, or when its stamp is still too fresh to rely on.
 */
#include "editor/UpdateNotice.h"

#include "services/UpdateCheck.h"

namespace zyo
{
namespace
{
// Longer than the coarsest file time resolution (whole seconds) plus clock rounding.
constexpr juce::int64 kStampSettleMilliseconds = 2000;
} // namespace

bool UpdateNotice::isUpdateAvailable()
{
    const juce::File cache { juce::String (version::getVersionFilePath()) };
    const auto exists = cache.existsAsFile();
    const auto modified = exists ? cache.getLastModificationTime() : juce::Time();
    const auto size = exists ? cache.getSize() : (juce::int64) -1;

    const auto stampChanged = ! known || exists != lastExists || modified != lastModified || size != lastSize;
    // A file modified at 10.0 s and read at 10.5 s is read again on the next call; once a read
    // happens at 12.0 s or later, the answer is kept.
    const auto stampUnsettled = exists && lastRead.toMilliseconds() - modified.toMilliseconds() < kStampSettleMilliseconds;

    if (stampChanged || stampUnsettled)
    {
        // Taken before the read, so a write during the read counts as later than lastRead.
        lastRead = juce::Time::getCurrentTime();
        available = version::isUpdateAvailable();
        lastExists = exists;
        lastModified = modified;
        lastSize = size;
        known = true;
    }
    return available;
}
} // namespace zyo
