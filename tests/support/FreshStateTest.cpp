#include <gtest/gtest.h>

#include "services/ThemeHooks.h"
#include "services/ZYOPaths.h"
#include "services/ZYOSingleton.h"
#include "themes/ThemeManager.h"
#include "themes/ThemeSystem.h"

#include <cstdlib>

using namespace zyo;

// The runner gives each test what a process of its own would give it. The first test leaves
// process-wide state behind on purpose; run in one process (the binary run whole, in
// declaration order), the second one sees none of it.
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
    EXPECT_EQ (ZYOSingleton::getInstanceWithoutCreating(), nullptr);
    EXPECT_EQ (ThemeManager::getInstanceWithoutCreating(), nullptr);
    EXPECT_FALSE (ThemeHooks::get().isInstalled());
    EXPECT_FALSE (ZYOPaths::rootFolder().getChildFile ("left-behind.txt").exists());
    EXPECT_EQ (std::getenv ("ZYO_LEFT_BEHIND"), nullptr);
    const auto firstStart = ConfigFile().chaosGraphArraySize;
    EXPECT_EQ (ZYOSingleton::getInstance()->config.chaosGraphArraySize, firstStart);
    EXPECT_TRUE (ThemeManager::getInstance().currentTheme.texturePadColors.isEmpty());
}
