#include "themes/FolderWatcher.h"

#include "themes/FolderWatcherRecords.h"

#include <algorithm>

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
          owner (std::move (ownerToTell)),
          generation (generationNumber),
          inotifyFd (::inotify_init1 (IN_NONBLOCK | IN_CLOEXEC)),
          wakeFd (::eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC)),
          records (inotifyFd, folderToWatch, [this] (const juce::File& file, FileSystemEvent event) { post (file, event); })
    {
    }

    ~Worker() override
    {
        stop();
        closeDescriptors();
    }

    bool start()
    {
        if (inotifyFd < 0 || wakeFd < 0 || ! records.watch())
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

        // A storm of changes can keep the queue from ever running dry: a stop is looked for
        // between reads, so that it never waits for the storm to end.
        while (! threadShouldExit())
        {
            const auto length = ::read (inotifyFd, buffer, sizeof (buffer));

            if (length <= 0)
                return;

            records.handle (buffer, (size_t) length);
        }
    }

    void post (const juce::File& file, FileSystemEvent event)
    {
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

    const juce::WeakReference<FolderWatcher> owner;
    const int generation;
    int inotifyFd = -1;
    int wakeFd = -1;
    FolderWatcherRecords records; // the worker thread only, once started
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
