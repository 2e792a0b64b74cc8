#include <gtest/gtest.h>

#include "support/MessageLoop.h"
#include "themes/FolderWatcher.h"
#include "themes/FolderWatcherRecords.h"
#include "themes/InotifyQueues.h"

#include <filesystem>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/inotify.h>
#include <time.h>
#include <unistd.h>

using namespace zyo;

namespace
{
juce::File watchedFolder()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Watched");
}

// An inotify descriptor of the test's own, read by hand.
struct InotifyDescriptor
{
    InotifyDescriptor() : fd (::inotify_init1 (IN_NONBLOCK | IN_CLOEXEC)) {}
    ~InotifyDescriptor() { ::close (fd); }

    // Everything queued now, as records.
    std::vector<char> drain() const
    {
        std::vector<char> records;
        alignas (inotify_event) char buffer[4096];
        for (ssize_t length; (length = ::read (fd, buffer, sizeof (buffer))) > 0;)
            records.insert (records.end(), buffer, buffer + length);
        return records;
    }

    const int fd;
};

using Reported = std::vector<std::pair<juce::File, FolderWatcher::FileSystemEvent>>;
} // namespace

// The kernel's queue overflowed: the records after some point were dropped and one overflow
// record (on no watch) stands in for them. Here the dropped records told of the folder's creation
// and of a save in it.
TEST (FolderWatcherRecords, AnOverflowReportsLostEventsAndWatchesTheFolderAgain)
{
    const auto folder = watchedFolder();
    InotifyDescriptor inotify;
    ASSERT_GE (inotify.fd, 0);
    Reported reported;
    FolderWatcherRecords records (inotify.fd, folder, [&] (const juce::File& f, FolderWatcher::FileSystemEvent e)
                                  { reported.emplace_back (f, e); });
    ASSERT_TRUE (records.watch()); // the parent, while the folder is missing

    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (folder.getChildFile ("saved.xml").replaceWithText ("<Theme/>"));
    inotify.drain(); // lost

    inotify_event overflow {};
    overflow.wd = -1;
    overflow.mask = IN_Q_OVERFLOW;
    records.handle (reinterpret_cast<const char*> (&overflow), sizeof (overflow));
    ASSERT_EQ (reported.size(), 1u);
    EXPECT_EQ (reported[0].first, folder);
    EXPECT_EQ (reported[0].second, FolderWatcher::eventsLost);

    // The folder is watched from then on.
    reported.clear();
    ASSERT_TRUE (folder.getChildFile ("saved.xml").replaceWithText ("<Theme name=\"Again\"/>"));
    const auto after = inotify.drain();
    records.handle (after.data(), after.size());
    EXPECT_FALSE (reported.empty());
    for (const auto& [file, event] : reported)
        EXPECT_EQ (file.getParentDirectory(), folder) << (int) event;
}

namespace
{
// Counts what reaches a listener.
struct CountingListener : FolderWatcher::Listener
{
    void fileChanged (const juce::File&, FolderWatcher::FileSystemEvent) override { ++count; }
    int count = 0;
};

// CPU time of the threads of this process other than this one.
double otherThreadsSeconds()
{
    const auto seconds = [] (clockid_t clock)
    {
        timespec t {};
        ::clock_gettime (clock, &t);
        return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
    };
    return seconds (CLOCK_PROCESS_CPUTIME_ID) - seconds (CLOCK_THREAD_CPUTIME_ID);
}
} // namespace

// A storm that never ends: the watcher's queue is swapped for /dev/zero, whose records (on no
// watch) never run dry, however fast they are read. Stopping the watcher must not wait for the
// storm to end; after it the watcher watches again as before.
TEST (FolderWatcher, StopReturnsDuringAStormThatNeverEnds)
{
    const auto folder = watchedFolder();
    ASSERT_TRUE (folder.createDirectory());

    FolderWatcher watcher;
    CountingListener listener;
    watcher.addListener (&listener);
    const auto before = zyo::test::inotifyDescriptors();
    ASSERT_TRUE (watcher.addFolder (folder));

    std::vector<int> queues;
    for (auto fd : zyo::test::inotifyDescriptors())
        if (before.count (fd) == 0)
            queues.push_back (fd);
    ASSERT_EQ (queues.size(), 1u);

    const auto zero = ::open ("/dev/zero", O_RDONLY | O_CLOEXEC);
    ASSERT_GE (zero, 0);
    ASSERT_EQ (::dup3 (zero, queues[0], O_CLOEXEC), queues[0]);
    ::close (zero);

    // The watcher's thread still waits on the real queue: a change wakes it into the storm, where
    // it reads as fast as it can.
    const auto cpuBefore = otherThreadsSeconds();
    ASSERT_TRUE (folder.getChildFile ("wake.xml").replaceWithText ("<Theme/>"));
    while (otherThreadsSeconds() - cpuBefore < 0.1)
        std::this_thread::yield();

    watcher.removeFolder();
    EXPECT_FALSE (watcher.isWatching());

    // Watching again works as before.
    zyo::test::pumpMessages (50);
    listener.count = 0;
    ASSERT_TRUE (watcher.addFolder (folder));
    ASSERT_TRUE (folder.getChildFile ("saved.xml").replaceWithText ("<Theme/>"));
    EXPECT_TRUE (zyo::test::pumpMessagesUntil ([&] { return listener.count > 0; }, 5000));
    watcher.removeFolder();
    watcher.removeListener (&listener);
}
