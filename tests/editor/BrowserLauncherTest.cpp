#include <gtest/gtest.h>

#include "editor/BrowserLauncher.h"
#include "support/ForkCounter.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <cstdlib>
#include <string>

using namespace zyo;
using namespace zyo::test;

// "Download Update" may be clicked while audio plays, and a fork of the process makes every page
// the audio thread writes afterwards take a copy-on-write fault. The browser starts without a
// fork, with the address as the one argument of xdg-open (a stand-in here, found first on PATH).
TEST (BrowserLauncher, StartsXdgOpenWithTheAddressAloneAndWithoutForkingTheProcess)
{
    const auto bin = juce::File (juce::String (temporaryHomePath())).getChildFile ("bin");
    const auto script = writeFile (bin.getChildFile ("xdg-open"),
                                   "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"$0.part\" && mv \"$0.part\" \"$0.out\"\n");
    ASSERT_TRUE (script.setExecutePermission (true));
    const auto answer = bin.getChildFile ("xdg-open.out");

    const std::string pathBefore = std::getenv ("PATH") != nullptr ? std::getenv ("PATH") : "";
    ::setenv ("PATH", (bin.getFullPathName() + ":/usr/bin:/bin").toRawUTF8(), 1);
    const auto forksBefore = forksSoFar();
    ASSERT_GE (forksBefore, 0);

    const juce::String url ("https://example.com/zyo-1.3.zip");
    const auto started = browserStarter() (url);
    const auto forksAfter = forksSoFar();
    ::setenv ("PATH", pathBefore.c_str(), 1);

    EXPECT_TRUE (started);
    EXPECT_EQ (forksAfter, forksBefore);
    for (int i = 0; i < 500 && ! answer.existsAsFile(); ++i)
        juce::Thread::sleep (10);
    EXPECT_EQ (answer.loadFileAsString(), "1\n" + url + "\n");
}
