#include <gtest/gtest.h>

#include "editor/BrowserLauncher.h"
#include "support/ForkCounter.h"
#include "support/MessageLoop.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <cstdlib>
#include <string>

using namespace zyo;
using namespace zyo::test;

namespace
{
constexpr int kGenerousWaitMs = 10000;

// A stand-in xdg-open, found first on PATH while the fixture lives. It writes what the script
// body prints to xdg-open.out (whole, by a rename) and ends.
class BrowserLauncherTest : public testing::Test
{
protected:
    void SetUp() override
    {
        pathBefore = std::getenv ("PATH") != nullptr ? std::getenv ("PATH") : "";
        ::setenv ("PATH", (bin.getFullPathName() + ":/usr/bin:/bin").toRawUTF8(), 1);
    }

    void TearDown() override { ::setenv ("PATH", pathBefore.c_str(), 1); }

    void writeStandIn (const juce::String& printed)
    {
        const auto script = writeFile (bin.getChildFile ("xdg-open"),
                                       "#!/bin/sh\nprintf '%s\\n' " + printed + " > \"$0.part\" && mv \"$0.part\" \"$0.out\"\n");
        ASSERT_TRUE (script.setExecutePermission (true));
    }

    // What the stand-in printed, once it has (pumping the message loop meanwhile).
    juce::String answer() const
    {
        pumpMessagesUntil ([this] { return output.existsAsFile(); }, kGenerousWaitMs);
        return output.loadFileAsString();
    }

    const juce::File bin = juce::File (juce::String (temporaryHomePath())).getChildFile ("bin");
    const juce::File output = bin.getChildFile ("xdg-open.out");
    std::string pathBefore;
};
} // namespace

// "Download Update" may be clicked while audio plays, and a fork of the process makes every page
// the audio thread writes afterwards take a copy-on-write fault. The browser starts without a
// fork, with the address as the one argument of xdg-open.
TEST_F (BrowserLauncherTest, StartsXdgOpenWithTheAddressAloneAndWithoutForkingTheProcess)
{
    writeStandIn ("\"$#\" \"$1\"");
    const auto forksBefore = forksSoFar();
    ASSERT_GE (forksBefore, 0);

    const juce::String url ("https://example.com/zyo-1.3.zip");
    const auto started = browserStarter() (url);
    const auto forksAfter = forksSoFar();

    EXPECT_TRUE (started);
    EXPECT_EQ (forksAfter, forksBefore);
    EXPECT_EQ (answer(), "1\n" + url + "\n");
}

// xdg-open hands the address on and ends: it is reaped then, not left a zombie for the host's
// life (or until the next click).
TEST_F (BrowserLauncherTest, ReapsXdgOpenWhenItEnds)
{
    writeStandIn ("\"$$\"");
    ASSERT_TRUE (browserStarter() ("https://example.com/zyo-1.3.zip"));

    const auto child = answer().trim();
    ASSERT_GT (child.getIntValue(), 0);
    const juce::File entry ("/proc/" + child);
    EXPECT_TRUE (pumpMessagesUntil ([&entry] { return ! entry.exists(); }, kGenerousWaitMs))
        << "process " << child << ": " << entry.getChildFile ("stat").loadFileAsString();
}
