#include "services/TextFileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zyo
{
bool TextFileReader::read (const juce::File& file, juce::int64 maxBytes, juce::String& text)
{
    text.clear();

    // Opened without blocking and checked on the open descriptor: a named pipe would block a
    // plain open until a writer comes, and the path may change between a check and the open.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);

    if (fd < 0)
        return false;

    struct stat info {};
    if (::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode) || (juce::int64) info.st_size > maxBytes)
    {
        ::close (fd);
        return false;
    }

    // The size may have changed since it was checked: read up to one byte past
    // the cap to tell a file that grew.
    juce::MemoryBlock data;
    size_t total = 0;
    bool failed = false;
    char chunk[65536];

    while (total <= (size_t) maxBytes)
    {
        const auto n = ::read (fd, chunk, sizeof (chunk));

        if (n < 0 && errno == EINTR)
            continue;

        if (n < 0)
            failed = true;

        if (n <= 0)
            break;

        data.append (chunk, (size_t) n);
        total += (size_t) n;
    }

    ::close (fd);

    if (failed || total > (size_t) maxBytes)
        return false;

    text = juce::String::createStringFromData (data.getData(), (int) total);
    return true;
}
} // namespace zyo
