/*
 * Pins the exact place of the folders and files the program uses, measured from the temporary home
 * folder of the test environment.
 */
#include <gtest/gtest.h>

#include "services/ZYOPaths.h"
#include "support/TestEnvironment.h"

using namespace zyo;

TEST (ZYOPaths, EverythingLivesUnderTheUsersDocumentsFolder)
{
    const juce::File home (zyo::test::temporaryHomePath());
    const auto root = home.getChildFile ("Documents").getChildFile ("quorlex").getChildFile ("ZYO");

    EXPECT_EQ (ZYOPaths::rootFolder(), root);
    EXPECT_EQ (ZYOPaths::configFile(), root.getChildFile ("conf.etti"));
    EXPECT_EQ (ZYOPaths::logsFolder(), root.getChildFile ("Logs"));
    EXPECT_EQ (ZYOPaths::filterBanksFolder(), root.getChildFile ("FilterBanks"));
    EXPECT_EQ (ZYOPaths::presetsFolder(), root.getChildFile ("Presets"));
    EXPECT_EQ (ZYOPaths::themesFolder(), root.getChildFile ("Themes"));
    // This one lies beside Documents in the home folder, not below the ZYO root like the others.
    EXPECT_EQ (ZYOPaths::applicationDataFolder(), home.getChildFile (".config"));
    EXPECT_FALSE (root.isAChildOf (juce::File ("/opt")));
}
