#include "themes/FolderWatcher.h"

#include <algorithm>
#include <set>
#include <string>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace zyo
{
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
        stop();
        closeDescriptors();
    }

    bool start()
    {
        inotifyFd = ::inotify_init1 (IN_NONBLOCK | IN_CLOEXEC);
        wakeFd = ::eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC);

        if (inotifyFd < 0 || wakeFd < 0)
            return false;

        constexpr uint32_t mask = IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR;

        if (::inotify_add_watch (inotifyFd, folder.getFullPathName().toRawUTF8(), mask) < 0)
            return false;

        return startThread();
    }

    void stop()
    {
        if (! isThreadRunning())
            return;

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

            if ((fds[1].revents & POLLIN) != 0 || threadShouldExit())
                return;

            if ((fds[0].revents & POLLIN) != 0)
                readEvents();
        }
    }

    void readEvents()
    {
        alignas (inotify_event) char buffer[8192];

        for (;;)
        {
            const auto length = ::read (inotifyFd, buffer, sizeof (buffer));

            if (length <= 0)
                return;

            for (ssize_t offset = 0; offset < length;)
            {
                const auto* event = reinterpret_cast<const inotify_event*> (buffer + offset);
                offset += (ssize_t) (sizeof (inotify_event) + event->len);

                if (event->len > 0 && (event->mask & IN_ISDIR) == 0)
                    handle (event->mask, std::string (event->name));
            }
        }
    }

    void handle (uint32_t mask, const std::string& name)
    {
        // A file that was just created reports its first close after writing as part of the
        // creation, not as an update.
        if ((mask & IN_CREATE) != 0)
        {
            justCreated.insert (name);
            post (name, fileCreated);
        }

        if ((mask & IN_CLOSE_WRITE) != 0)
        {
            if (justCreated.erase (name) == 0)
                post (name, fileUpdated);
        }

        if ((mask & IN_DELETE) != 0)
        {
            justCreated.erase (name);
            post (name, fileDeleted);
        }

        if ((mask & IN_MOVED_FROM) != 0)
        {
            justCreated.erase (name);
            post (name, fileRenamedOldName);
        }

        if ((mask & IN_MOVED_TO) != 0)
            post (name, fileRenamedNewName);
    }

    void post (const std::string& name, FileSystemEvent event)
    {
        const auto file = folder.getChildFile (juce::String::fromUTF8 (name.c_str()));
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
    std::set<std::string> justCreated; // worker thread only
};

FolderWatcher::FolderWatcher() = default;

FolderWatcher::~FolderWatcher()
{
    removeFolder();
    masterReference.clear();
}

bool FolderWatcher::addFolder (const juce::File& folder)
{
    removeFolder();

    if (! folder.isDirectory())
        return false;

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

    const auto copy = listeners;
    for (auto* listener : copy)
        if (std::find (listeners.begin(), listeners.end(), listener) != listeners.end())
        {
            listener->folderChanged (file.getParentDirectory());
            listener->fileChanged (file, event);
        }
}

} // namespace zyo
