#include <gtest/gtest.h>

#include "services/RepeatedLineFilter.h"
#include "services/ServicesTestSupport.h"
#include "services/ZYOSingleton.h"

#include <algorithm>

using namespace zyo;

TEST (RepeatedLineFilter, ALineRepeatedWithinTheWindowIsWrittenOnce)
{
    struct Step
    {
        const char* line;
        juce::int64 time;
        bool written;
    };

    // A window of 1000 ms, measured from the last copy that was written.
    const Step steps[] = {
        { "  -> Setting Slider::trackColourId to: ff44475a", 0, true },
        { "  -> Setting Slider::trackColourId to: ff44475a", 1, false },
        { "  -> Setting TextButton::buttonOnColourId to: ff6272a4", 2, true },
        { "  -> Setting Slider::trackColourId to: ff44475a", 999, false },
        { "  -> Setting Slider::trackColourId to: ff44475b", 999, true },
        { "  -> Setting Slider::trackColourId to: ff44475a", 1000, true },
        { "  -> Setting Slider::trackColourId to: ff44475a", 1999, false },
        { "  -> Setting Slider::trackColourId to: ff44475a", 2000, true },
        { "", 2000, true },
        { "", 2001, false },
    };

    RepeatedLineFilter filter (1000);
    for (const auto& s : steps)
        EXPECT_EQ (filter.admit (s.line, s.time), s.written) << s.line << " at " << s.time;
}

TEST (RepeatedLineFilter, DistinctLinesAreAllWrittenAndOldOnesAgain)
{
    RepeatedLineFilter filter (1000);

    // More distinct lines than the filter remembers: every one is written.
    for (int i = 0; i < 5000; ++i)
        ASSERT_TRUE (filter.admit ("line " + juce::String (i), 0));

    // A line seen long ago is written again.
    EXPECT_TRUE (filter.admit ("line 4999", 5000));
    EXPECT_FALSE (filter.admit ("line 4999", 5001));
}

// A burst of one line to the singleton's logs leaves it once in each file; a file emptied since
// receives it again.
TEST (RepeatedLineFilter, TheSingletonWritesABurstOfOneLineOnce)
{
    auto* services = ZYOSingleton::getInstance();
    const auto line = "repeated line " + juce::Uuid().toString();
    const auto burst = [&]
    {
        for (int i = 0; i < 500; ++i)
        {
            services->logMessage (line);
            services->logMessage (line, true);
        }
    };
    const auto count = [&line] (const juce::File& file)
    {
        const auto lines = zyo::test::readLines (file);
        return std::count (lines.begin(), lines.end(), line);
    };

    burst();
    EXPECT_EQ (count (zyo::test::loadingLogFile()), 1);
    EXPECT_EQ (count (zyo::test::generalLogFile()), 1);

    ASSERT_TRUE (zyo::test::loadingLogFile().replaceWithText ({}));
    burst();
    EXPECT_EQ (count (zyo::test::loadingLogFile()), 1) << "emptied: written again, once";
    EXPECT_EQ (count (zyo::test::generalLogFile()), 1);
}
