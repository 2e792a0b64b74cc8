#include <gtest/gtest.h>

#include "services/ThemeHooks.h"
#include "support/FreshProcess.h"
#include "services/ZYOPaths.h"
#include "services/ZYOSingleton.h"
#include "themes/ThemeManager.h"
#include "themes/ThemeSystem.h"

#include <cstdlib>

using namespace zyo;
using namespace zyo::test;

// The runner gives each test what a process of its own would give it. The first test leaves
// process-wide state behind on purpose; the second one sees none of it when it runs after the
// first in the same process. Wherever the second test is run from (CTest runs each test in a
// process of its own), it runs the pair in one child process, in this order, and checks there.
TEST (FreshStateForEachTest, AFirstTestLeavesStateBehind)
{
    ZYOSingleton::getInstance()->config.chaosGraphArraySize += 17;
    installThemeSystem();
    ThemeManager::getInstance().currentTheme.texturePadColors = { juce::Colours::red };
    ZYOPaths::rootFolder().getChildFile ("left-behind.txt").create();
    ::setenv ("ZYO_LEFT_BEHIND", "1", 1);
    EXPECT_TRUE (ThemeHooks::get().isInstalled());
}

TEST (FreshStateForEachTest, TheNextTestSeesNoneOfIt)
{
    if (! inFreshProcess())
        return expectPassInFreshProcess ("FreshStateForEachTest.AFirstTestLeavesStateBehind:" + currentTestName(), 2, {});

    EXPECT_EQ (ZYOSingleton::getInstanceWithoutCreating(), nullptr);
    EXPECT_EQ (ThemeManager::getInstanceWithoutCreating(), nullptr);
    EXPECT_FALSE (ThemeHooks::get().isInstalled());
    EXPECT_FALSE (ZYOPaths::rootFolder().getChildFile ("left-behind.txt").exists());
    EXPECT_EQ (std::getenv ("ZYO_LEFT_BEHIND"), nullptr);
    const auto firstStart = ConfigFile().chaosGraphArraySize;
    EXPECT_EQ (ZYOSingleton::getInstance()->config.chaosGraphArraySize, firstStart);
    EXPECT_TRUE (ThemeManager::getInstance().currentTheme.texturePadColors.isEmpty());
}
