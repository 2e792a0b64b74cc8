#include <gtest/gtest.h>

#include "support/MessageLoop.h"
#include "themes/ThemeIds.h"
#include "themes/ThemeTestSupport.h"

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

TEST (ThemeWatcher, CreationsDeletionsRenamesAndOtherFilesCauseNoReload)
{
    ThemeFolder folder;
    ThemeFolder::write ("keep.xml", themeWithTick ("Keep", "#000001"));
    ThemeFolder::write ("gone.xml", themeWithTick ("Gone", "#000001"));
    ThemeFolder::write ("notes.txt", "hello");
    zyo::test::pumpMessages (100);

    auto& registry = ThemeFolder::loaded();
    zyo::test::pumpMessages (100);
    zyo::test::ChangeCounter counter (registry);

    const auto expectQuiet = [&] (const char* what)
    {
        zyo::test::pumpMessages (kQuietMilliseconds);
        EXPECT_EQ (counter.count, 0) << what;
    };

    ThemeFolder::write ("notes.txt", "edited in place");
    expectQuiet ("edit of a non-xml file");

    ThemeFolder::write ("new.xml", themeWithTick ("New", "#000001"));
    expectQuiet ("creation");

    ASSERT_TRUE (ThemeFolder::folder().getChildFile ("gone.xml").deleteFile());
    expectQuiet ("deletion");
    EXPECT_EQ (registry.themes.count ("Gone"), 1u); // stays loaded until the next reload

    ASSERT_TRUE (ThemeFolder::folder().getChildFile ("new.xml").moveFileTo (ThemeFolder::folder().getChildFile ("moved.xml")));
    expectQuiet ("rename");

    // The watcher is still alive: a save in place is reported.
    ThemeFolder::write ("keep.xml", themeWithTick ("Keep", "#000002"));
    EXPECT_TRUE (zyo::test::pumpMessagesUntil ([&] { return counter.count == 1; }, kTimeoutMilliseconds));
    EXPECT_EQ (registry.themes.count ("Gone"), 0u);
    EXPECT_EQ (registry.themes.count ("Moved"), 0u);
    EXPECT_EQ (registry.themes.count ("New"), 1u);
}

TEST (ThemeWatcher, StopsWithTheRegistryAndDropsPendingEvents)
{
    ThemeFolder folder;
    ThemeFolder::write ("a.xml", themeWithTick ("A", "#000001"));
    ThemeFolder::loaded();

    // Events posted by a watcher that is gone by the time they are delivered do nothing.
    ThemeFolder::write ("a.xml", themeWithTick ("A", "#000002"));
    juce::Thread::sleep (100);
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
