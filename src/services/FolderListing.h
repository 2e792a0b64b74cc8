#pragma once

#include <juce_core/juce_core.h>

namespace zyo
{
// File::findChildFiles for the data folders, listed here instead: the framework's directory
// iterator makes each name the file system reports into a String without checking that it is
// UTF-8, and a name that is not (a file from a shared archive, say) runs it past the end of a
// buffer. Names are checked through ExternalText; a name that is not safe UTF-8 is left out (and a
// folder so named is not entered): no juce::File could name it anyway.
//
// Otherwise the result is the framework's: the same entries in the same order (the file system's,
// subfolders depth first), names of dots only skipped, links followed to tell files from folders,
// and a single pattern matched case-blind in one folder, case-sensitively when searching
// recursively or for several patterns (";" or "," between them). A recursive search never enters a
// link to a folder (the framework's FollowSymlinks::no).
class FolderListing
{
public:
    FolderListing() = delete;

    // whatToLookFor: File::findFiles, findDirectories or findFilesAndDirectories, optionally with
    // File::ignoreHiddenFiles.
    static juce::Array<juce::File> findChildFiles (const juce::File& folder, int whatToLookFor, bool searchRecursively,
                                                   const juce::String& wildcard = "*");
};
} // namespace zyo
