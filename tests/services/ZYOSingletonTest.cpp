/*
 * Tests the shared services object through its whole life: building it creates the ZYO folder,
 * settings, logs and filter modes, and deleting it lets the next request build a new one from what
 * is on disk. The tests share one process and one folder, so the fixture deletes the object and
 * then the folder around each test. Files that a test wants to be found at start must therefore be
 * written before its first getInstance call.
 */
#include <gtest/gtest.h>

#include "services/FilterBankLoader.h"
#include "services/ServicesTestSupport.h"
#include "services/ZYOSingleton.h"

#include <thread>

using namespace zyo;

using zyo::test::loadingLogFile;
using zyo::test::generalLogFile;
using zyo::test::writeFile;

namespace
{
class ZYOSingletonTest : public ::testing::Test
{
protected:
    // Each test starts as a fresh process would: no singleton, no ZYO folder.
    void SetUp() override
    {
        // getInstance builds an object if none is alive, so the delete always has a target. The
        // folder must go afterwards, because building the object creates files in it.
        delete ZYOSingleton::getInstance();
        zyo::test::removeZyoFolder();
    }

    // And ends as it started, so that what a test left (a folder in place of conf.etti, a file
    // in place of the logs) does not reach the tests after it in the same process.
    void TearDown() override
    {
        delete ZYOSingleton::getInstance();
        zyo::test::removeZyoFolder();
    }
};

// Moves on by one character after each hit, so overlapping matches count separately: "aa" occurs
// twice in "aaa".
int countOccurrences (const juce::String& text, const juce::String& part)
{
    int count = 0;
    for (int i = text.indexOf (part); i >= 0; i = text.indexOf (i + 1, part))
        ++count;
    return count;
}

// Empty lines are dropped because the line end after the last message may leave one. With no lines
// at all the index is -1, for which StringArray returns an empty string.
juce::String lastLine (const juce::File& file)
{
    auto lines = zyo::test::readLines (file);
    lines.removeEmptyStrings();
    return lines[lines.size() - 1];
}

// What each new log session begins with, up to the start time, which differs from run to run.
const juce::String welcomeStart = "\r\n" + juce::String::repeatedString ("*", 58) + "\r\n\r\nLog started: ";

// Builds the JSON of a bank with a single mode; the bank is called "Bank " plus the mode's name,
// so the two can be told apart in the log.
juce::String singleModeBank (const juce::String& name)
{
    return "{ \"bankName\": \"Bank " + name + "\", \"modes\": [ { \"name\": \"" + name + "\", \"coeffs\": [0, 0, 1, 0, 0] } ] }";
}
} // namespace

TEST_F (ZYOSingletonTest, FirstStartCreatesSettingsLogsAndExampleBank)
{
    auto* services = ZYOSingleton::getInstance();
    ASSERT_NE (services, nullptr);

    const auto conf = juce::parseXML (ZYOPaths::configFile().loadFileAsString());
    ASSERT_NE (conf, nullptr);
    // The number of settings in a fresh file; adding or removing a setting changes it.
    EXPECT_EQ (conf->getNumChildElements(), 27);
    EXPECT_EQ (conf->getChildByName ("Version")->getStringAttribute ("value"), "1.2.6.4");

    ASSERT_TRUE (loadingLogFile().existsAsFile());
    ASSERT_TRUE (generalLogFile().existsAsFile());
    EXPECT_TRUE (ZYOPaths::filterBanksFolder().getChildFile (FilterBankLoader::kExampleFileName).existsAsFile());

    ASSERT_NE (services->filterModes, nullptr);
    // Only the built-in modes: the example bank was just written to the folder, yet it adds none.
    EXPECT_EQ (services->filterModes->size(), 16);

    const auto loading = loadingLogFile().loadFileAsString();
    EXPECT_TRUE (loading.startsWith (welcomeStart));
    const auto lines = zyo::test::readLines (loadingLogFile());
    EXPECT_TRUE (lines.contains ("Created FilterBanks directory: " + ZYOPaths::filterBanksFolder().getFullPathName()));
    EXPECT_TRUE (lines.contains ("Created example filter bank: _example_custom_filters.json"));
    // As the last line it also shows that nothing is logged to this file after the filter modes
    // are ready.
    EXPECT_EQ (lastLine (loadingLogFile()), "XpanderFilterBank initialized with 16 total modes");

    // The general log holds only its welcome block.
    const auto general = generalLogFile().loadFileAsString();
    EXPECT_TRUE (general.startsWith (welcomeStart));
    // Three line ends belong to welcomeStart and two follow the start time, so one more message
    // would raise the count.
    EXPECT_EQ (countOccurrences (general, "\r\n"), 5);

    EXPECT_EQ (services->getLookAndFeel (LookAndFeelSlot::defaultLookAndFeel), nullptr);
    EXPECT_EQ (services->getLookAndFeel (LookAndFeelSlot::settingsLookAndFeel), nullptr);
    EXPECT_FALSE (services->hasLookAndFeels());
}

TEST_F (ZYOSingletonTest, CustomBanksFollowTheBuiltInModes)
{
    // Written in reverse order on purpose: First from a.json must still come before Second from
    // b.json.
    writeFile (ZYOPaths::filterBanksFolder().getChildFile ("b.json"), singleModeBank ("Second"));
    writeFile (ZYOPaths::filterBanksFolder().getChildFile ("a.json"), singleModeBank ("First"));

    auto* services = ZYOSingleton::getInstance();
    // 16 built-in modes plus one from each bank, so the custom ones take indexes 16 and 17.
    ASSERT_EQ (services->filterModes->size(), 18);
    EXPECT_EQ ((*services->filterModes)[0].name, "24dB LP");
    EXPECT_EQ ((*services->filterModes)[15].name, "18dB Allpass + 6dB LP");
    EXPECT_EQ ((*services->filterModes)[16].name, "First");
    EXPECT_EQ ((*services->filterModes)[17].name, "Second");

    const auto lines = zyo::test::readLines (loadingLogFile());
    EXPECT_TRUE (lines.contains ("Loaded 1 custom modes from bank: Bank First"));
    EXPECT_EQ (lastLine (loadingLogFile()), "XpanderFilterBank initialized with 18 total modes");
}

TEST_F (ZYOSingletonTest, ConcurrentFirstRequestsBuildOneSingleton)
{
    // Each thread writes only its own slot and the slots are read after the joins, so the array
    // needs no lock.
    ZYOSingleton* seen[4] = {};
    std::vector<std::thread> threads;

    for (auto& slot : seen)
        threads.emplace_back ([&slot] { slot = ZYOSingleton::getInstance(); });

    for (auto& t : threads)
        t.join();

    ASSERT_NE (seen[0], nullptr);
    for (auto* s : seen)
        EXPECT_EQ (s, seen[0]);

    // Equal pointers alone would not reveal a second object that was built and thrown away; its
    // extra welcome block in the log would.
    EXPECT_EQ (countOccurrences (loadingLogFile().loadFileAsString(), "Log started: "), 1) << "built exactly once";
    EXPECT_EQ (countOccurrences (loadingLogFile().loadFileAsString(), "XpanderFilterBank initialized"), 1);
}

TEST_F (ZYOSingletonTest, RequestAfterDeletionBuildsAFreshSingleton)
{
    auto* first = ZYOSingleton::getInstance();
    EXPECT_FALSE (first->config.mpeMode);
    // While the object lives, further requests return the same one.
    EXPECT_EQ (ZYOSingleton::getInstance(), first);
    // From here on first dangles. It is not compared with the second object, since the allocator
    // may hand out the same address again.
    delete first;

    // Files changed while no singleton lives are read by the next one.
    auto conf = juce::parseXML (ZYOPaths::configFile().loadFileAsString());
    ASSERT_NE (conf, nullptr);
    conf->getChildByName ("MPE_PitchBend_Range")->setAttribute ("value", 12);
    ASSERT_TRUE (conf->writeTo (ZYOPaths::configFile()));
    // Adds one mode to the 16 built-in ones, hence the 17 below.
    writeFile (ZYOPaths::filterBanksFolder().getChildFile ("new.json"), singleModeBank ("Later"));

    auto* second = ZYOSingleton::getInstance();
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (second->config.mpePitchBendRange, 12);
    EXPECT_EQ (second->filterModes->size(), 17);
    // Two starts in each file: a new object appends to the logs and does not replace them.
    EXPECT_EQ (countOccurrences (loadingLogFile().loadFileAsString(), "Log started: "), 2);
    EXPECT_EQ (countOccurrences (generalLogFile().loadFileAsString(), "Log started: "), 2);
}

// Covers the eight combinations of which logs exist and which one is asked for. The fallback works
// in one direction only: a message for the loading log goes to the general log if the loading log
// is gone, but a message for the general log is dropped when that is missing, even if the loading
// log exists.
TEST_F (ZYOSingletonTest, LogMessageChoosesOneLog)
{
    struct Case
    {
        bool loadingExists, generalExists, useGeneral;
        const char* expected; // "loading", "general" or "none"
    };

    const Case cases[] = {
        { true, true, false, "loading" },
        { true, true, true, "general" },
        { false, true, false, "general" },
        { false, true, true, "general" },
        { true, false, false, "loading" },
        { true, false, true, "none" },
        { false, false, false, "none" },
        { false, false, true, "none" },
    };

    auto* services = ZYOSingleton::getInstance();
    int index = 0;

    for (const auto& c : cases)
    {
        // The number makes each message unique, so a line left by an earlier case cannot satisfy a
        // later one.
        const auto message = "rule case " + juce::String (index++);
        SCOPED_TRACE (message);
        // Takes a logger out of the service for the length of one case. The service then sees a
        // null pointer, while the logger and its file stay intact.
        std::unique_ptr<juce::FileLogger> parkedLoading, parkedGeneral;

        if (! c.loadingExists)
            parkedLoading = std::move (services->loadingLog);
        if (! c.generalExists)
            parkedGeneral = std::move (services->generalLog);

        services->logMessage (message, c.useGeneral);

        // Put back before the next case, which expects to start with both loggers. The null test
        // keeps a logger that was never taken out from being overwritten with nothing.
        if (parkedLoading != nullptr)
            services->loadingLog = std::move (parkedLoading);
        if (parkedGeneral != nullptr)
            services->generalLog = std::move (parkedGeneral);

        // Compares whole lines, and looks in both files so that a message written twice is
        // noticed.
        const auto inLoading = zyo::test::readLines (loadingLogFile()).contains (message);
        const auto inGeneral = zyo::test::readLines (generalLogFile()).contains (message);
        EXPECT_EQ (inLoading, juce::String (c.expected) == "loading");
        EXPECT_EQ (inGeneral, juce::String (c.expected) == "general");
    }
}

namespace
{
// Adds its name to a list when it is destroyed, which makes the order of deletion visible. It
// holds the list by reference, so the list must outlive the object.
struct RecordingLookAndFeel : juce::LookAndFeel_V4
{
    RecordingLookAndFeel (juce::StringArray& logToUse, juce::String nameToUse) : log (logToUse), name (std::move (nameToUse)) {}
    ~RecordingLookAndFeel() override { log.add (name); }
    juce::StringArray& log;
    juce::String name;
};
} // namespace

TEST_F (ZYOSingletonTest, DeleteLookAndFeelsDeletesInCreationOrderAndNullsEverySlot)
{
    auto* services = ZYOSingleton::getInstance();
    juce::StringArray deleted;

    // Pairs a slot with the name its object leaves behind; the order of the table is the expected
    // order of deletion.
    struct Slot
    {
        LookAndFeelSlot slot;
        const char* name;
    };

    // The processor's creation order; PIM2 comes after the LFO here.
    const Slot slots[] = {
        { LookAndFeelSlot::defaultLookAndFeel, "default" },
        { LookAndFeelSlot::zyoscLookAndFeel, "zyosc" },
        { LookAndFeelSlot::voiceSelectorLookAndFeel, "voiceSelector" },
        { LookAndFeelSlot::ladderLookAndFeel, "ladder" },
        { LookAndFeelSlot::xpanderFilterLookAndFeel, "xpander" },
        { LookAndFeelSlot::westCoastFilterLookAndFeel, "westCoast" },
        { LookAndFeelSlot::outLookAndFeel, "out" },
        { LookAndFeelSlot::vpsLookAndFeel, "vps" },
        { LookAndFeelSlot::vcaLookAndFeel, "vca" },
        { LookAndFeelSlot::mpeInputLookAndFeel, "mpeInput" },
        { LookAndFeelSlot::lfoLookAndFeel, "lfo" },
        { LookAndFeelSlot::pim2LookAndFeel, "pim2" },
        { LookAndFeelSlot::presetExplorerLookAndFeel, "presetExplorer" },
        { LookAndFeelSlot::dualSlopeLookAndFeel, "dualSlope" },
        { LookAndFeelSlot::syncTempoDrawerLookAndFeel, "syncTempoDrawer" },
        { LookAndFeelSlot::spacerLookAndFeel, "spacer" },
        { LookAndFeelSlot::menuBarLookAndFeel, "menuBar" },
        { LookAndFeelSlot::presetManagerUILookAndFeel, "presetManagerUI" },
        { LookAndFeelSlot::settingsLookAndFeel, "settings" },
    };

    juce::StringArray expectedOrder;
    for (const auto& slot : slots)
    {
        // The service takes over ownership, so from here on only it can trigger the recording
        // destructor.
        services->setLookAndFeel (slot.slot, std::make_unique<RecordingLookAndFeel> (deleted, slot.name));
        expectedOrder.add (slot.name);
    }

    EXPECT_TRUE (services->hasLookAndFeels());
    services->deleteLookAndFeels();
    EXPECT_EQ (deleted, expectedOrder);
    EXPECT_FALSE (services->hasLookAndFeels());

    // A slot that kept its old pointer would hand out a deleted object and be deleted again by the
    // next call.
    for (const auto& slot : slots)
        EXPECT_EQ (services->getLookAndFeel (slot.slot), nullptr) << slot.name;

    services->deleteLookAndFeels();
    EXPECT_EQ (deleted.size(), 19) << "a second call finds nothing to delete";

    // A partial set (as after a failed creation) and the destructor.
    services->setLookAndFeel (LookAndFeelSlot::ladderLookAndFeel, std::make_unique<RecordingLookAndFeel> (deleted, "partial"));
    // Deleting the service must also delete what is still in a slot. It has to happen inside the
    // test, because the recording object writes to the local list, which is gone by the time
    // TearDown runs.
    delete services;
    EXPECT_EQ (deleted.size(), 20);
    // Index 19 is the twentieth entry, after the 19 from the full set.
    EXPECT_EQ (deleted[19], "partial");
}

TEST_F (ZYOSingletonTest, UnusableFoldersStillGiveAWorkingSingleton)
{
    // A plain file where the log folder should be, and a folder where the
    // configuration file should be.
    writeFile (ZYOPaths::logsFolder(), "not a folder");
    // Writing a child file turns conf.etti itself into a folder, and one that is not empty.
    writeFile (ZYOPaths::configFile().getChildFile ("keeps the folder non-empty"), "x");

    auto* services = ZYOSingleton::getInstance();
    ASSERT_NE (services, nullptr);
    EXPECT_EQ (services->filterModes->size(), 16);
    // With no readable settings file the configuration keeps its defaults.
    EXPECT_EQ (services->config.themeName, "Default");
    EXPECT_EQ (services->config.mpePitchBendRange, 48);
    // With nowhere to write, both kinds of message have to be dropped without a crash.
    services->logMessage ("lost");
    services->logMessage ("lost", true);
    EXPECT_TRUE (ZYOPaths::logsFolder().existsAsFile());
    // The obstacle is left as it was: the logger neither replaces the file nor writes into it.
    EXPECT_EQ (ZYOPaths::logsFolder().loadFileAsString(), "not a folder");
    // A failed save is reported by the return value.
    EXPECT_FALSE (services->config.save());
}

TEST_F (ZYOSingletonTest, LargeLoadingLogIsCutToItsLastPartAtALineStart)
{
    juce::StringArray oldLines;
    // Each line has 9 + 6 + 1 + 40 = 56 characters plus two for the line end, so 4000 of them make
    // 232000, above the 204800 asserted below. The running number makes each line unique, which
    // the comparison of the kept part relies on.
    for (int i = 0; i < 4000; ++i)
        oldLines.add ("old line " + juce::String (i).paddedLeft ('0', 6) + " " + juce::String::repeatedString ("x", 40));

    const auto big = oldLines.joinIntoString ("\r\n") + "\r\n";
    ASSERT_GT (big.length(), 200 * 1024);
    loadingLogFile().getParentDirectory().createDirectory();
    // The null line ending leaves the text's own line ends unchanged, so the file matches big byte
    // for byte.
    ASSERT_TRUE (loadingLogFile().replaceWithText (big, false, false, nullptr));
    ZYOSingleton::getInstance();

    const auto text = loadingLogFile().loadFileAsString();
    const auto welcome = text.indexOf (welcomeStart);
    // A position above zero means that some old text was kept in front of the new welcome block.
    // At most 131072 characters may stay, which is room for 2259 whole lines of 58.
    ASSERT_GT (welcome, 0);
    EXPECT_LE (welcome, 128 * 1024);
    const auto kept = text.substring (0, welcome);
    // The kept part must be an unchanged tail of the old log, so the newest lines survive and the
    // oldest go.
    EXPECT_TRUE (big.endsWith (kept));
    // Only the line end that ended the cut line is left of it.
    EXPECT_TRUE (kept.trimCharactersAtStart ("\r\n").startsWith ("old line "));
    EXPECT_LE (kept.length() - kept.trimCharactersAtStart ("\r\n").length(), 2);
}
