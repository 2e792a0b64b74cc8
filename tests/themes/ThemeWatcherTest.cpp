#include <gtest/gtest.h>

#include "services/ZYOPaths.h"
#include "support/MessageLoop.h"
#include "themes/InotifyQueues.h"
#include "themes/ThemeIds.h"
#include "themes/ThemeTestSupport.h"

#include <cstdio>
#include <vector>

using namespace zyo;
using zyo::test::ThemeFolder;

namespace
{
juce::String themeWithTick (const juce::String& name, const juce::String& colour)
{
    return ThemeFolder::theme ("name=\"" + name + "\"", "<defaultModule><Colors><SliderTickId value=\"" + colour + "\"/></Colors></defaultModule>");
}

juce::uint32 currentTick()
{
    return ThemeManager::getInstance().currentTheme.colours.at (ThemeColourIds::SliderTickId).getARGB();
}

// Waits long enough for a reload that is not coming to have shown up.
constexpr int kQuietMilliseconds = 400;
constexpr int kTimeoutMilliseconds = 3000;
} // namespace

TEST (ThemeWatcher, SavingAThemeFileInPlaceReloadsOnceAndKeepsTheCurrentTheme)
{
    ThemeFolder folder;
    ThemeFolder::write ("mine.xml", themeWithTick ("Mine", "#000001"));
    ThemeFolder::write ("other.xml", themeWithTick ("Other", "#0000ff"));
    zyo::test::pumpMessages (100); // the creations are reported before the registry exists

    ThemeFolder::setConfiguredTheme ("Other");
    auto& registry = ThemeFolder::loaded();
    registry.setTheme ("Mine");
    zyo::test::pumpMessages (100);
    ASSERT_TRUE (registry.watcher.isWatching());

    zyo::test::ChangeCounter counter (registry);
    ThemeFolder::write ("mine.xml", themeWithTick ("Mine", "#000002"));

    EXPECT_TRUE (zyo::test::pumpMessagesUntil ([&] { return counter.count > 0; }, kTimeoutMilliseconds));
    zyo::test::pumpMessages (kQuietMilliseconds);

    EXPECT_EQ (counter.count, 1);
    EXPECT_EQ (registry.currentTheme.name, "Mine");
    EXPECT_EQ (currentTick(), 0xff000002u);

    // Renamed by the edit: the selection rule decides (Theme_Name names "Other").
    ThemeFolder::write ("mine.xml", themeWithTick ("Renamed", "#000003"));
    EXPECT_TRUE (zyo::test::pumpMessagesUntil ([&] { return counter.count > 1; }, kTimeoutMilliseconds));
    EXPECT_EQ (registry.currentTheme.name, "Other");
    EXPECT_EQ (registry.themes.count ("Renamed"), 1u);
}

// Editors that save by writing a new file and renaming it over the old one (sed -i, gedit, Kate,
// vim), new files, deleted files and renamed files all reload; files of other kinds do not.
TEST (ThemeWatcher, SavesByRenameNewDeletedAndRenamedFilesReloadOtherFilesDoNot)
{
    ThemeFolder folder;
    ThemeFolder::write ("keep.xml", themeWithTick ("Keep", "#000001"));
    ThemeFolder::write ("gone.xml", themeWithTick ("Gone", "#000001"));
    ThemeFolder::write ("notes.txt", "hello");
    zyo::test::pumpMessages (100);

    ThemeFolder::setConfiguredTheme ("Keep");
    auto& registry = ThemeFolder::loaded();
    zyo::test::pumpMessages (100);
    zyo::test::ChangeCounter counter (registry);

    ThemeFolder::write ("notes.txt", "edited in place");
    zyo::test::pumpMessages (kQuietMilliseconds);
    EXPECT_EQ (counter.count, 0) << "edit of a non-xml file";

    const auto until = [] (auto&& done) { return zyo::test::pumpMessagesUntil (done, kTimeoutMilliseconds); };

    // A save by rename: the new content is written under another name and moved over the file.
    ThemeFolder::write (".goutputstream-1A2B3C", themeWithTick ("Keep", "#000002"));
    ASSERT_EQ (std::rename (ThemeFolder::folder().getChildFile (".goutputstream-1A2B3C").getFullPathName().toRawUTF8(),
                            ThemeFolder::folder().getChildFile ("keep.xml").getFullPathName().toRawUTF8()), 0);
    EXPECT_TRUE (until ([&] { return currentTick() == 0xff000002u; })) << "save by rename";
    EXPECT_EQ (registry.currentTheme.name, "Keep");

    ThemeFolder::write ("new.xml", themeWithTick ("New", "#000001"));
    EXPECT_TRUE (until ([&] { return registry.themes.count ("New") == 1; })) << "creation";

    ASSERT_TRUE (ThemeFolder::folder().getChildFile ("gone.xml").deleteFile());
    EXPECT_TRUE (until ([&] { return registry.themes.count ("Gone") == 0; })) << "deletion";

    ASSERT_TRUE (ThemeFolder::folder().getChildFile ("new.xml").moveFileTo (ThemeFolder::folder().getChildFile ("new.txt")));
    EXPECT_TRUE (until ([&] { return registry.themes.count ("New") == 0; })) << "rename to another kind";

    // The edits of the other file did not disturb anything.
    EXPECT_EQ (registry.currentTheme.name, "Keep");
    EXPECT_EQ (currentTick(), 0xff000002u);
}

// A Themes folder made while the program runs is watched from then on; so is one made again
// after it was removed.
TEST (ThemeWatcher, AThemesFolderCreatedWhileRunningIsPickedUp)
{
    ThemeFolder folder (false);
    ZYOPaths::rootFolder().createDirectory();

    ThemeFolder::setConfiguredTheme ("Late");
    auto& registry = ThemeFolder::loaded();
    ASSERT_EQ (registry.currentTheme.name, "Dracula");
    ASSERT_TRUE (registry.watcher.isWatching());
    EXPECT_FALSE (ThemeFolder::folder().exists()) << "the registry never creates the folder";

    const auto until = [] (auto&& done) { return zyo::test::pumpMessagesUntil (done, kTimeoutMilliseconds); };

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        ASSERT_TRUE (ThemeFolder::folder().createDirectory());
        ThemeFolder::write ("late.xml", themeWithTick ("Late", "#000001"));
        EXPECT_TRUE (until ([&] { return registry.currentTheme.name == "Late" && currentTick() == 0xff000001u; }));

        // The files in it are watched too.
        ThemeFolder::write ("late.xml", themeWithTick ("Late", "#000002"));
        EXPECT_TRUE (until ([&] { return currentTick() == 0xff000002u; }));

        ASSERT_TRUE (ThemeFolder::folder().deleteRecursively());
        EXPECT_TRUE (until ([&] { return registry.currentTheme.name == "Dracula"; }));
        EXPECT_EQ (registry.themes.count ("Late"), 0u);
    }
}

// A broken save of the current theme falls back to the built-in theme; the next valid save brings
// the theme back, whether the settings name it or the user chose it.
TEST (ThemeWatcher, AValidSaveAfterABrokenOneBringsTheCurrentThemeBack)
{
    for (const bool chosenByUser : { false, true })
    {
        SCOPED_TRACE (chosenByUser ? "chosen by the user" : "named by the settings");
        ThemeFolder folder;
        ThemeFolder::write ("good.xml", themeWithTick ("Good", "#000001"));
        ThemeFolder::write ("other.xml", themeWithTick ("Other", "#000003"));
        zyo::test::pumpMessages (100);

        ThemeFolder::setConfiguredTheme (chosenByUser ? "Other" : "Good");
        auto& registry = ThemeFolder::loaded();
        if (chosenByUser)
            registry.setTheme ("Good");
        ASSERT_EQ (registry.currentTheme.name, "Good");

        const auto until = [] (auto&& done) { return zyo::test::pumpMessagesUntil (done, kTimeoutMilliseconds); };

        ThemeFolder::write ("good.xml", "<Theme name=\"Good\"><defaultModule>");
        EXPECT_TRUE (until ([&] { return registry.themes.count ("Good") == 0; }));
        EXPECT_EQ (registry.currentTheme.name, chosenByUser ? "Other" : "Dracula");

        ThemeFolder::write ("good.xml", themeWithTick ("Good", "#000002"));
        EXPECT_TRUE (until ([&] { return registry.currentTheme.name == "Good"; }));
        EXPECT_EQ (currentTick(), 0xff000002u);
    }
}

// Saving the current theme many times a second: reloads are spaced out (counted against a clock
// the test holds still), and the last save is the one that shows.
TEST (ThemeWatcher, ASaveStormReloadsOncePerGapAndEndsWithTheLastSave)
{
    ThemeFolder folder;
    ThemeFolder::write ("mine.xml", themeWithTick ("Mine", "#000001"));
    zyo::test::pumpMessages (100);

    ThemeFolder::setConfiguredTheme ("Mine");
    auto& registry = ThemeFolder::loaded();
    double now = 0.0;
    registry.reloads.setClock ([&now] { return now; });
    zyo::test::pumpMessages (100);
    zyo::test::ChangeCounter counter (registry);

    for (int i = 0; i < 200; ++i)
        ThemeFolder::write ("mine.xml", themeWithTick ("Mine", "#000" + juce::String (100 + i)));

    EXPECT_TRUE (zyo::test::pumpMessagesUntil ([&] { return counter.count >= 1; }, kTimeoutMilliseconds));
    zyo::test::pumpMessages (kQuietMilliseconds);
    EXPECT_EQ (counter.count, 1) << "the clock stands still: one reload for the whole storm";

    // One more save after that reload: it waits for the gap to pass, then is read.
    ThemeFolder::write ("mine.xml", themeWithTick ("Mine", "#000999"));
    zyo::test::pumpMessages (kQuietMilliseconds);
    EXPECT_EQ (counter.count, 1);

    now += ThemeManager::kReloadGapMilliseconds;
    EXPECT_TRUE (zyo::test::pumpMessagesUntil ([&] { return counter.count >= 2; }, kTimeoutMilliseconds));
    EXPECT_EQ (currentTick(), 0xff000999u);
    zyo::test::pumpMessages (kQuietMilliseconds);
    EXPECT_EQ (counter.count, 2);
}

TEST (ThemeWatcher, StopsWithTheRegistryAndDropsPendingEvents)
{
    ThemeFolder folder;
    ThemeFolder::write ("a.xml", themeWithTick ("A", "#000001"));
    const auto before = zyo::test::inotifyDescriptors();
    ThemeFolder::loaded();
    std::vector<int> queues;
    for (auto fd : zyo::test::inotifyDescriptors())
        if (before.count (fd) == 0)
            queues.push_back (fd);
    ASSERT_EQ (queues.size(), 1u);

    // Events posted by a watcher that is gone by the time they are delivered do nothing. The
    // watcher's thread posts what it read before it reads again: once it has read the second save,
    // the first is posted (this thread runs no message meanwhile).
    ThemeFolder::write ("a.xml", themeWithTick ("A", "#000002"));
    ASSERT_TRUE (zyo::test::waitUntilQueueRead (queues[0], kTimeoutMilliseconds));
    ThemeFolder::write ("a.xml", themeWithTick ("A", "#000003"));
    ASSERT_TRUE (zyo::test::waitUntilQueueRead (queues[0], kTimeoutMilliseconds));
    delete ThemeManager::getInstanceWithoutCreating();
    zyo::test::pumpMessages (200);
    EXPECT_EQ (ThemeManager::getInstanceWithoutCreating(), nullptr);

    // Many registries in a row (a host loading and unloading the plug-in): each watcher thread
    // is joined when its registry goes, so none is left running.
    for (int i = 0; i < 50; ++i)
    {
        EXPECT_TRUE (ThemeManager::getInstance().watcher.isWatching());
        delete ThemeManager::getInstanceWithoutCreating();
        EXPECT_EQ (ThemeManager::getInstanceWithoutCreating(), nullptr);
    }
}

// The watcher lost events (the kernel's queue overflowed during a burst of saves): whatever they
// said, the whole folder is read again, so the last save shows.
TEST (ThemeWatcher, LostEventsReloadTheWholeFolder)
{
    ThemeFolder folder;
    ThemeFolder::write ("mine.xml", themeWithTick ("Mine", "#000001"));
    zyo::test::pumpMessages (100);

    ThemeFolder::setConfiguredTheme ("Mine");
    auto& registry = ThemeFolder::loaded();
    zyo::test::pumpMessages (100);

    // Changes whose events never arrive.
    registry.watcher.removeFolder();
    ThemeFolder::write ("mine.xml", themeWithTick ("Mine", "#000002"));
    ThemeFolder::write ("new.xml", themeWithTick ("New", "#000003"));
    zyo::test::pumpMessages (kQuietMilliseconds);
    ASSERT_EQ (currentTick(), 0xff000001u);

    registry.fileChanged (ThemeFolder::folder(), FolderWatcher::eventsLost);
    EXPECT_TRUE (zyo::test::pumpMessagesUntil ([&] { return currentTick() == 0xff000002u; }, kTimeoutMilliseconds));
    EXPECT_EQ (registry.themes.count ("New"), 1u);
}
