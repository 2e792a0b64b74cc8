#include "presets/DefaultPresetFile.h"

#include "presets/PresetPaths.h"
#include "presets/PresetServices.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zyo
{
namespace
{
const juce::String kFileName { "DevadNeutral.noodle" };

bool somethingStandsAt (const juce::File& file)
{
    struct stat info {};
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0;
}

// Moves the finished temporary file to the target's name unless that name is taken.
// A hard link is refused when the name exists; file systems without hard links get the
// rename that refuses to replace.
int linkWithoutReplacing (const juce::File& temporary, const juce::File& target)
{
    const auto* from = temporary.getFullPathName().toRawUTF8();
    const auto* to = target.getFullPathName().toRawUTF8();

    if (::link (from, to) == 0)
        return 0;

    if (errno == EEXIST)
        return EEXIST;

    if (::renameat2 (AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;

    return errno;
}

DefaultPresetFile::Outcome failWith (const juce::String& reason)
{
    PresetServices::log ("The default preset file was not written: " + reason);
    return DefaultPresetFile::Outcome::failed;
}
} // namespace

juce::File DefaultPresetFile::location()
{
    return PresetPaths::factoryFolder().getChildFile (kFileName);
}

DefaultPresetFile::Outcome DefaultPresetFile::installIfMissing (const void* text, size_t numBytes)
{
    const auto target = location();

    if (somethingStandsAt (target))
        return Outcome::alreadyThere;

    const auto folder = target.getParentDirectory();

    if (! folder.isDirectory())
        if (const auto created = folder.createDirectory(); created.failed())
            return failWith ("cannot create " + folder.getFullPathName() + ": " + created.getErrorMessage());

    // A Factory folder that is a link out of the library is not written into.
    if (! PresetPaths::isInsidePresetsRoot (target))
        return failWith (folder.getFullPathName() + " leads outside the presets folder");

    // The temporary name does not end in ".noodle": a write cut short never shows up in a scan.
    const auto temporary = folder.getChildFile ("." + kFileName + "."
                                                + juce::String::toHexString (juce::Random::getSystemRandom().nextInt())
                                                + ".tmp");
    {
        juce::FileOutputStream out (temporary);

        if (! out.openedOk())
            return failWith ("cannot create a file in " + folder.getFullPathName() + ": "
                             + out.getStatus().getErrorMessage());

        out.write (text, numBytes);
        out.flush();

        if (out.getStatus().failed())
        {
            temporary.deleteFile();
            return failWith ("writing " + temporary.getFullPathName() + " failed: " + out.getStatus().getErrorMessage());
        }
    }

    const auto error = linkWithoutReplacing (temporary, target);
    temporary.deleteFile();

    if (error == EEXIST)
        return Outcome::alreadyThere;

    if (error != 0)
        return failWith ("cannot put it in place at " + target.getFullPathName() + ": " + juce::String (std::strerror (error)));

    return Outcome::written;
}
} // namespace zyo
