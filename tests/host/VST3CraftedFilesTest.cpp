#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "host/HostedPlugin.h"
#include "support/CraftedDocuments.h"

// A host loading the built plug-in with a crafted filter bank in the data folder: the bank that
// killed the host as it loaded the VST3 is refused, and a valid bank beside it still loads. One
// case per process (each test runs on its own), since the plug-in reads its banks once.
class VST3CraftedFiles : public ::testing::TestWithParam<int>
{
};

TEST_P (VST3CraftedFiles, TheHostLoadsThePlugInAndTheBankIsRefused)
{
    const auto crafted = zyo::test::minusSignCraftedBanks()[(size_t) GetParam()];
    SCOPED_TRACE (crafted.label);

    // The plug-in lives in the same temporary HOME as this test.
    const auto zyoFolder = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("quorlex").getChildFile ("ZYO");
    const auto banks = zyoFolder.getChildFile ("FilterBanks");
    ASSERT_TRUE (banks.createDirectory());
    ASSERT_TRUE (banks.getChildFile ("crafted.json").replaceWithText (crafted.text));
    ASSERT_TRUE (banks.getChildFile ("valid.json").replaceWithText (
        "{\"bankName\": \"Valid\", \"modes\": [{\"name\": \"Kept\", \"coeffs\": [0, -1, 2, -1, 0]}]}"));

    auto plugin = zyo::test::loadPlugin();
    ASSERT_NE (plugin, nullptr);
    zyo::test::playOneBlock (*plugin);
    plugin.reset();

    const auto loadingLog = zyoFolder.getChildFile ("Logs").getChildFile ("LoadingLog.txt").loadFileAsString();
    EXPECT_TRUE (loadingLog.contains ("Invalid JSON format in file: crafted.json")) << loadingLog;
    EXPECT_TRUE (loadingLog.contains ("Loaded 1 custom modes from bank: Valid")) << loadingLog;
}

INSTANTIATE_TEST_SUITE_P (MinusSign, VST3CraftedFiles,
                          ::testing::Range (0, (int) zyo::test::minusSignCraftedBanks().size()));
