#include <gtest/gtest.h>

#include "services/TextFileReader.h"
#include "support/TestEnvironment.h"

#include <sys/stat.h>

using namespace zyo;

TEST (TextFileReader, ReadsRegularFilesWithinTheCapOnly)
{
    const auto folder = juce::File (zyo::test::temporaryHomePath()).getChildFile ("reader");
    folder.createDirectory();

    const auto small = folder.getChildFile ("small.txt");
    small.replaceWithText ("hello");
    juce::String text;
    EXPECT_TRUE (TextFileReader::read (small, 5, text));
    EXPECT_EQ (text, "hello");
    EXPECT_FALSE (TextFileReader::read (small, 4, text));
    EXPECT_TRUE (text.isEmpty());

    EXPECT_FALSE (TextFileReader::read (folder, 100, text));
    EXPECT_FALSE (TextFileReader::read (folder.getChildFile ("missing"), 100, text));

    // A named pipe with no writer: refused at once instead of blocking.
    const auto fifo = folder.getChildFile ("pipe");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_FALSE (TextFileReader::read (fifo, 100, text));
}
