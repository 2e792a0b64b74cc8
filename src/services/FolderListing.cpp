/*
 * Directories are read through the POSIX calls, with a stack of open handles in place of
 * recursion. The folder on top is the one being read; entering a subfolder pushes it, and its
 * parent resumes where it stopped once the subfolder is exhausted. A name is checked as raw bytes
 * before it becomes a String, and only then is the entry's kind looked up. A folder that cannot be
 * opened adds nothing and raises no error.
 */
#include "services/FolderListing.h"

#include "services/ExternalText.h"

#include <cstring>
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <vector>

namespace zyo
{
namespace
{
juce::StringArray parseWildcards (const juce::String& pattern)
{
    juce::StringArray wildcards;
    wildcards.addTokens (pattern, ";,", "\"'");
    wildcards.trim();
    wildcards.removeEmptyStrings();
    return wildcards;
}

// Covers "." and "..", which a recursive search would otherwise enter, going round in the same
// folders.
bool isOnlyDots (const char* name)
{
    for (; *name != 0; ++name)
        if (*name != '.')
            return false;
    return true;
}

struct OpenFolder
{
    DIR* handle;
    juce::String path; // with a trailing separator
};
} // namespace

juce::Array<juce::File> FolderListing::findChildFiles (const juce::File& folder, int whatToLookFor, bool searchRecursively,
                                                       const juce::String& wildcard)
{
    juce::Array<juce::File> results;

    const auto wildcards = parseWildcards (wildcard);
    // Like the framework: one folder and one pattern go to fnmatch, case-blind; otherwise every
    // name is listed and matched against each pattern, case-sensitively (as on Linux).
    const bool matchEachPattern = searchRecursively || wildcards.size() > 1;
    const auto nativePattern = wildcard.toStdString();
    const bool ignoreHidden = (whatToLookFor & juce::File::ignoreHiddenFiles) != 0;

    std::vector<OpenFolder> open;
    const auto openFolder = [&open] (const juce::String& path)
    {
        if (auto* handle = ::opendir (path.toRawUTF8()))
            open.push_back ({ handle, juce::File::addTrailingSeparator (path) });
    };

    openFolder (folder.getFullPathName());

    while (! open.empty())
    {
        const auto* entry = ::readdir (open.back().handle);

        if (entry == nullptr)
        {
            ::closedir (open.back().handle);
            // The handle lives in this element and has no destructor to close it, so closing comes
            // before the pop.
            open.pop_back();
            continue;
        }

        const char* name = entry->d_name;
        const auto nameBytes = std::strlen (name);

        // When each pattern is matched later, fnmatch is skipped here, so a recursive search for
        // "*.wav" still gets to enter a folder named "Drums".
        if ((! matchEachPattern && ::fnmatch (nativePattern.c_str(), name, FNM_CASEFOLD) != 0) || isOnlyDots (name)
            || ! ExternalText::isSafeUtf8 (name, nameBytes))
            continue;

        // Checked above, so taken as it is: nothing of the name is dropped.
        const auto fileName = juce::String::fromUTF8 (name, (int) nameBytes);
        const auto path = open.back().path + fileName;
        const auto file = juce::File::createFileWithoutCheckingPath (path);

        struct stat info {};
        // A failed stat, as for a link whose target is gone, leaves isFolder false, so the entry
        // counts as a file.
        const bool isFolder = ::stat (path.toRawUTF8(), &info) == 0 && S_ISDIR (info.st_mode);
        const bool isHidden = fileName.startsWithChar ('.');

        bool matches = (whatToLookFor & (isFolder ? juce::File::findDirectories : juce::File::findFiles)) != 0;

        if (matches && matchEachPattern)
        {
            matches = false;
            for (const auto& pattern : wildcards)
                matches = matches || fileName.matchesWildcard (pattern, false);
        }

        if (matches && ignoreHidden)
            matches = ! isHidden;

        if (matches)
            results.add (file);

        // Depth first, right after the folder itself; links to folders are not entered.
        struct stat linkInfo {};
        // Entering does not depend on matches: a search for files alone still descends. stat has
        // already followed any link, so lstat is needed to see the link itself; entering one could
        // lead back to a parent without end.
        if (isFolder && searchRecursively && ! (ignoreHidden && isHidden)
            && ::lstat (path.toRawUTF8(), &linkInfo) == 0 && ! S_ISLNK (linkInfo.st_mode))
            openFolder (path);
    }

    return results;
}
} // namespace zyo
