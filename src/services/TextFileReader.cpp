#include "services/TextFileReader.h"

#include "services/ExternalText.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zyo
{
namespace
{
bool statRegular (const juce::File& file, struct stat& info)
{
    const auto path = file.getFullPathName();
    return path.isNotEmpty() && ::stat (path.toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

// Closes the descriptor whichever way the read ends.
struct ScopedDescriptor
{
    explicit ScopedDescriptor (int fd) : descriptor (fd) {}
    ~ScopedDescriptor()
    {
        if (descriptor >= 0)
            ::close (descriptor);
    }
    int descriptor;
};

bool readRegularFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& data)
{
    data.reset();

    struct stat info {};
    if (! statRegular (file, info) || (juce::int64) info.st_size > maxBytes)
        return false;

    // Non-blocking, and checked again once open: the path may have been replaced since the check.
    const ScopedDescriptor fd (::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.descriptor < 0 || ::fstat (fd.descriptor, &info) != 0 || ! S_ISREG (info.st_mode))
        return false;

    // The size may have changed since it was checked: read one byte past the
    // cap to tell a file that grew.
    const auto limit = (size_t) maxBytes + 1;
    char chunk[8192];
    while (data.getSize() < limit)
    {
        const auto wanted = juce::jmin (sizeof (chunk), limit - data.getSize());
        const auto got = ::read (fd.descriptor, chunk, wanted);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        data.append (chunk, (size_t) got);
    }

    return (juce::int64) data.getSize() <= maxBytes;
}
} // namespace

bool TextFileReader::read (const juce::File& file, juce::int64 maxBytes, juce::String& text)
{
    text.clear();

    juce::MemoryBlock data;
    if (! readRegularFile (file, maxBytes, data))
        return false;

    text = ExternalText::fromBytes (data);
    return true;
}
} // namespace zyo
