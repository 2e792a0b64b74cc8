/*
 * Checks which paths TextFileReader::read accepts, directly or through a link, and that its size
 * cap is inclusive. One folder holds a file of each kind.
 */
#include <gtest/gtest.h>

#include "services/TextFileReader.h"
#include "services/ZYOPaths.h"
#include "support/SpecialFiles.h"

using namespace zyo;
using namespace zyo::test;

TEST (TextFileReader, ReadsOnlyRegularFiles)
{
    const auto folder = ZYOPaths::rootFolder().getChildFile ("ReaderTest");
    ASSERT_TRUE (folder.createDirectory());
    const auto regular = folder.getChildFile ("plain.txt");
    ASSERT_TRUE (regular.replaceWithText ("hello"));
    makeLink (regular.getFullPathName(), folder.getChildFile ("link.txt"));
    makeFifo (folder.getChildFile ("pipe.txt"));
    // Reading this device never reaches an end, and opening a pipe can block without a writer, so
    // both must be refused by kind.
    makeLink ("/dev/zero", folder.getChildFile ("zero.txt"));
    // A link to itself, which cannot be resolved.
    makeLink (folder.getChildFile ("loop.txt").getFullPathName(), folder.getChildFile ("loop.txt"));

    struct Case { const char* name; bool readable; };
    const Case cases[] = { { "plain.txt", true }, { "link.txt", true }, { "pipe.txt", false },
                           { "zero.txt", false }, { "loop.txt", false }, { "missing.txt", false } };
    for (const auto& c : cases)
    {
        juce::String text;
        EXPECT_EQ (TextFileReader::read (folder.getChildFile (c.name), 1000, text), c.readable) << c.name;
        EXPECT_EQ (text, c.readable ? "hello" : "") << c.name;
    }
    juce::String text;
    EXPECT_FALSE (TextFileReader::read (folder, 1000, text)) << "a folder";
    EXPECT_TRUE (TextFileReader::read (regular, 5, text)) << "exactly the cap";
    EXPECT_FALSE (TextFileReader::read (regular, 4, text)) << "larger than the cap";
    // The read at the cap left "hello" here, so this shows that a refused read empties the text.
    EXPECT_TRUE (text.isEmpty());
}
