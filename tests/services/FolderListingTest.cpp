/*
 * Checks FolderListing::findChildFiles against juce::File::findChildFiles over one folder tree and
 * one table of searches. SetUp builds the tree anew for each test, and both results are compared
 * as ordered lists of full paths, so a wrong order fails just as a missing entry does. The second
 * test records the framework's answers first and only then adds names that are not UTF-8, since
 * the framework's listing must not meet those names.
 */
#include <gtest/gtest.h>

#include "services/FolderListing.h"
#include "support/SpecialFiles.h"
#include "support/TestEnvironment.h"

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace zyo;

namespace
{
class FolderListingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = juce::File (zyo::test::temporaryHomePath()).getChildFile ("listing");
        // Leftovers of an interrupted run would otherwise show up in the listings.
        root.deleteRecursively();

        // Chosen to tell searches apart: both cases of the extension, hidden files, a file inside
        // a hidden folder, and a name holding the semicolon that separates patterns.
        for (const auto* name : { "a.json", "B.JSON", "c.txt", ".hidden.json", "x;y.json", "~tilde.json", "caf\xc3\xa9.json",
                                  "sub/d.json", "sub/.h/e.json", "sub/deeper/f.JSON", "sub/deeper/g.json", "other/h.json" })
        {
            const auto file = root.getChildFile (juce::String::fromUTF8 (name));
            file.getParentDirectory().createDirectory();
            file.replaceWithText ("x");
        }
        ASSERT_TRUE (root.getChildFile ("empty").createDirectory());
        // The links lead to a folder, a file and nothing; following linkdir would list the
        // contents of sub a second time.
        zyo::test::makeLink (root.getChildFile ("sub").getFullPathName(), root.getChildFile ("linkdir"));
        zyo::test::makeLink (root.getChildFile ("a.json").getFullPathName(), root.getChildFile ("linkfile.json"));
        zyo::test::makeLink (root.getChildFile ("missing").getFullPathName(), root.getChildFile ("broken.json"));
    }

    // Not File::deleteRecursively: the framework's listing is what cannot take the names made here.
    void TearDown() override
    {
        // With an error code, a failed removal is reported there instead of thrown, so cleaning up
        // does not fail a test.
        std::error_code ignored;
        std::filesystem::remove_all (root.getFullPathName().toStdString(), ignored);
    }

    // Bytes as the file system takes them: no juce::String can name these.
    void makeRaw (const std::string& relativePath, bool folder)
    {
        const auto path = root.getFullPathName().toStdString() + "/" + relativePath;
        // One check covers both calls for a file: if open fails it returns -1, and close then
        // fails on that.
        if (folder)
            ASSERT_EQ (::mkdir (path.c_str(), 0755), 0) << path;
        else
            ASSERT_EQ (::close (::open (path.c_str(), O_CREAT | O_WRONLY, 0644)), 0) << path;
    }

    juce::File root;
};

struct Search
{
    // Flags of juce::File, which may be combined, as in findFiles with ignoreHiddenFiles.
    int what;
    bool recursive;
    const char* pattern;
};

// The second test pairs results with these rows by index, so the table must stay constant while it
// runs.
const Search searches[] = {
    { juce::File::findFiles, false, "*.json" },
    { juce::File::findFiles, false, "*" },
    { juce::File::findDirectories, false, "*" },
    { juce::File::findFilesAndDirectories, false, "*" },
    { juce::File::findFiles | juce::File::ignoreHiddenFiles, false, "*" },
    { juce::File::findFiles, false, "*.json;*.txt" },
    { juce::File::findFiles, false, "" },
    { juce::File::findFiles, true, "*.json" },
    { juce::File::findFiles | juce::File::ignoreHiddenFiles, true, "*.json" },
    { juce::File::findFilesAndDirectories, true, "*" },
    { juce::File::findDirectories, true, "*" },
};

juce::StringArray paths (const juce::Array<juce::File>& files)
{
    juce::StringArray names;
    for (const auto& file : files)
        names.add (file.getFullPathName());
    return names;
}

// The expected side. Links are not followed here, which is the behaviour FolderListing is held to
// without being told.
juce::StringArray frameworkListing (const juce::File& root, const Search& search)
{
    return paths (root.findChildFiles (search.what, search.recursive, search.pattern, juce::File::FollowSymlinks::no));
}
} // namespace

// For names the framework can read, the listing is the framework's: same entries, same order.
TEST_F (FolderListingTest, ListsWhatTheFrameworkListsInItsOrder)
{
    for (const auto& search : searches)
    {
        SCOPED_TRACE (juce::String (search.pattern) + (search.recursive ? " recursive " : " ") + juce::String (search.what));
        EXPECT_EQ (paths (FolderListing::findChildFiles (root, search.what, search.recursive, search.pattern)),
                   frameworkListing (root, search));
    }

    // A missing folder and a plain file both give an empty list.
    EXPECT_TRUE (FolderListing::findChildFiles (root.getChildFile ("missing"), juce::File::findFiles, true).isEmpty());
    EXPECT_TRUE (FolderListing::findChildFiles (root.getChildFile ("a.json"), juce::File::findFiles, true).isEmpty());
}

// Names that are not UTF-8 (which ran the framework's iterator past the end of a buffer) are left
// out, and a folder so named is not entered; everything else is listed as before.
TEST_F (FolderListingTest, LeavesOutNamesThatAreNotUtf8)
{
    // Must be filled before the first makeRaw call.
    std::vector<juce::StringArray> before;
    for (const auto& search : searches)
        before.push_back (frameworkListing (root, search));

    // Each name breaks UTF-8 differently: a lead byte without its continuation, a byte that never
    // occurs, an overlong form of a point, an encoded surrogate, and a character cut off by the
    // end of the name.
    makeRaw ("\xe0" + std::string (100, 'x') + ".json", false);
    makeRaw ("bad\xff.json", false);
    makeRaw ("over\xc0\xae.txt", false);
    // The folder has to exist before inner.json can be made in it.
    makeRaw ("\xed\xa0\x80\xff", true);
    makeRaw ("\xed\xa0\x80\xff/inner.json", false);
    makeRaw ("sub/cut\xe6\x9d", false);

    for (size_t i = 0; i < std::size (searches); ++i)
    {
        const auto& search = searches[i];
        SCOPED_TRACE (juce::String (search.pattern) + (search.recursive ? " recursive " : " ") + juce::String (search.what));
        EXPECT_EQ (paths (FolderListing::findChildFiles (root, search.what, search.recursive, search.pattern)), before[i]);
    }
}
