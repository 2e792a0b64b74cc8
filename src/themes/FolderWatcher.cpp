/*
 * Turns inotify events for a folder and its parent into listener calls on the message thread.
 * addFolder creates a Worker, whose thread sleeps in poll, reads events and posts each one with
 * the worker's generation number. deliver then runs on the message thread, drops events from an
 * earlier worker and calls the listeners. The listener list and the current worker are therefore
 * not touched by the worker's thread.
 */
#include "themes/FolderWatcher.h"

#include "services/ExternalText.h"

#include <algorithm>
#include <string>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace zyo
{
// One Worker serves one folder for its whole life; watching another folder takes a new one. It
// owns the two descriptors and holds only a weak reference to the watcher.
class FolderWatcher::Worker : private juce::Thread
{
public:
    Worker (const juce::File& folderToWatch, juce::WeakReference<FolderWatcher> ownerToTell, int generationNumber)
        : juce::Thread ("ZYO theme folder watcher"),
          folder (folderToWatch),
          owner (std::move (ownerToTell)),
          generation (generationNumber)
    {
    }

    ~Worker() override
    {
        // The thread has to be joined before the descriptors it polls and reads are closed.
        stop();
        closeDescriptors();
    }

    bool start()
    {
        inotifyFd = ::inotify_init1 (IN_NONBLOCK | IN_CLOEXEC);
        wakeFd = ::eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC);

        if (inotifyFd < 0 || wakeFd < 0)
            return false;

        // The parent first: a folder created between the two calls is then seen either way.
        constexpr uint32_t parentMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR;
        parentWatch = ::inotify_add_watch (inotifyFd, folder.getParentDirectory().getFullPathName().toRawUTF8(), parentMask);
        watchFolder();

        // One watch is enough: with only the parent's, the folder can still appear later. On
        // failure the descriptors stay open until the destructor closes them.
        if (parentWatch < 0 && folderWatch < 0)
            return false;

        return startThread();
    }

    void stop()
    {
        if (! isThreadRunning())
            return;

        // poll waits without a time limit, so the exit flag alone would go unnoticed; the write to
        // the eventfd, which takes eight bytes, wakes it. The flag is set first so that the woken
        // thread sees it, and the join then waits as long as needed.
        signalThreadShouldExit();
        const uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write (wakeFd, &one, sizeof (one));
        stopThread (-1);
    }

private:
    void run() override
    {
        while (! threadShouldExit())
        {
            pollfd fds[2] = { { inotifyFd, POLLIN, 0 }, { wakeFd, POLLIN, 0 } };

            if (::poll (fds, 2, -1) < 0)
            {
                if (errno == EINTR)
                    continue;
                return;
            }

            // The wake descriptor is tested before the events are read, so a stop request leaves
            // pending ones unread.
            if ((fds[1].revents & POLLIN) != 0 || threadShouldExit())
                return;

            if ((fds[0].revents & POLLIN) != 0)
                readEvents();
        }
    }

    // Called at the start and again whenever the folder appears. If it is missing, folderWatch
    // becomes -1; if it is already watched, inotify hands back the same watch number.
    void watchFolder()
    {
        constexpr uint32_t folderMask = IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR;
        folderWatch = ::inotify_add_watch (inotifyFd, folder.getFullPathName().toRawUTF8(), folderMask);
    }

    void readEvents()
    {
        // The buffer is aligned because events are read from it in place.
        alignas (inotify_event) char buffer[8192];

        for (;;)
        {
            const auto length = ::read (inotifyFd, buffer, sizeof (buffer));

            // The descriptor does not block, so read fails once the queue is empty, and that ends
            // the loop.
            if (length <= 0)
                return;

            for (ssize_t offset = 0; offset < length;)
            {
                const auto* event = reinterpret_cast<const inotify_event*> (buffer + offset);
                // Events vary in length: the 16 byte header with a name field of 16 puts the next
                // event 32 bytes on.
                offset += (ssize_t) (sizeof (inotify_event) + event->len);

                // The name field is padded with zeros; the name ends at the first.
                const std::string name (event->len > 0 ? event->name : "");

                if (event->wd == parentWatch)
                    handleParent (event->mask, name);
                else if (event->wd == folderWatch)
                    handleFolder (event->mask, name);
            }
        }
    }

    void handleParent (uint32_t mask, const std::string& name)
    {
        if ((mask & IN_IGNORED) != 0)
            parentWatch = -1;

        // The parent's watch reports all its entries, so everything but a directory with the
        // watched folder's name is ignored.
        if ((mask & IN_ISDIR) == 0 || name != folder.getFileName().toStdString())
            return;

        if ((mask & (IN_CREATE | IN_MOVED_TO)) != 0)
        {
            watchFolder();
            post (folder, folderCreated);
        }

        if ((mask & (IN_DELETE | IN_MOVED_FROM)) != 0)
        {
            // A folder moved away would keep its watch; what happens in it now is no concern here.
            if (folderWatch >= 0)
                ::inotify_rm_watch (inotifyFd, folderWatch);
            // With the number cleared, the IN_IGNORED that the kernel still sends for the removed
            // watch matches nothing and cannot reset a newer one.
            folderWatch = -1;
            post (folder, folderDeleted);
        }
    }

    void handleFolder (uint32_t mask, const std::string& name)
    {
        // The kernel has dropped the watch, for instance because the folder was deleted; a new one
        // comes through handleParent.
        if ((mask & IN_IGNORED) != 0)
        {
            folderWatch = -1;
            return;
        }

        if (name.empty() || (mask & IN_ISDIR) != 0)
            return;

        // A rename within the folder arrives as two events, so it is posted as the old name and
        // then the new one.
        const auto file = folder.getChildFile (ExternalText::fromBytes (name));

        if ((mask & IN_CREATE) != 0)
            post (file, fileCreated);
        if ((mask & IN_CLOSE_WRITE) != 0)
            post (file, fileUpdated);
        if ((mask & IN_DELETE) != 0)
            post (file, fileDeleted);
        if ((mask & IN_MOVED_FROM) != 0)
            post (file, fileRenamedOldName);
        if ((mask & IN_MOVED_TO) != 0)
            post (file, fileRenamedNewName);
    }

    void post (const juce::File& file, FileSystemEvent event)
    {
        // The lambda carries copies, so it stays valid after the worker is gone. The weak
        // reference is resolved only on the message thread, where the watcher is destroyed, so it
        // cannot vanish in the middle of the call.
        juce::MessageManager::callAsync ([target = owner, file, event, from = generation]
        {
            if (auto* watcher = target.get())
                watcher->deliver (from, file, event);
        });
    }

    void closeDescriptors()
    {
        if (inotifyFd >= 0)
            ::close (inotifyFd);
        if (wakeFd >= 0)
            ::close (wakeFd);
        inotifyFd = wakeFd = -1;
    }

    const juce::File folder;
    const juce::WeakReference<FolderWatcher> owner;
    const int generation;
    int inotifyFd = -1;
    int wakeFd = -1;
    int parentWatch = -1; // these two: the worker thread only, once started
    int folderWatch = -1;
};

FolderWatcher::FolderWatcher() = default;

FolderWatcher::~FolderWatcher()
{
    // Joining the worker first means nothing more is posted; clearing the reference then turns
    // callbacks still queued into no-ops.
    removeFolder();
    masterReference.clear();
}

bool FolderWatcher::addFolder (const juce::File& folder)
{
    // The old worker goes even if the new one fails to start, after which isWatching is false.
    removeFolder();

    // The weak reference is made here, on the message thread, and only copied by the worker.
    auto candidate = std::make_unique<Worker> (folder, juce::WeakReference<FolderWatcher> (this), ++generation);

    if (! candidate->start())
        return false;

    worker = std::move (candidate);
    return true;
}

void FolderWatcher::removeFolder()
{
    worker.reset();
}

bool FolderWatcher::isWatching() const noexcept
{
    return worker != nullptr;
}

void FolderWatcher::addListener (Listener* listener)
{
    // Null and repeated listeners are ignored. The pointers are not owned, so a listener must
    // remove itself before it is destroyed.
    if (listener != nullptr && std::find (listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back (listener);
}

void FolderWatcher::removeListener (Listener* listener)
{
    listeners.erase (std::remove (listeners.begin(), listeners.end(), listener), listeners.end());
}

void FolderWatcher::deliver (int fromGeneration, const juce::File& file, FileSystemEvent event)
{
    // Events posted by a worker that has been stopped since are dropped.
    if (worker == nullptr || fromGeneration != generation)
        return;

    // Listeners may add or remove listeners during a call, so the loop walks a copy. The lookup in
    // the live list skips those removed by an earlier callback.
    const auto copy = listeners;
    for (auto* listener : copy)
        if (std::find (listeners.begin(), listeners.end(), listener) != listeners.end())
        {
            listener->folderChanged (file.getParentDirectory());
            listener->fileChanged (file, event);
        }
}

} // namespace zyo
