#pragma once

#include <juce_events/juce_events.h>

#include <memory>
#include <vector>

namespace zyo
{
// Watches one folder (not recursively) with inotify and reports changes to its files on the
// message thread. A save in place (a file opened for writing and closed) is one fileUpdated;
// creations, deletions and renames are reported as such, and a new file's first close after
// writing is an update too. The folder's parent is watched as well, so that the folder may be
// missing at first: its creation (or a folder moved into its place) is reported as folderCreated
// and the files in it are watched from then on; its removal is folderDeleted. Both carry the
// folder itself as the file. When the kernel's queue overflows and events are lost, eventsLost
// (also carrying the folder) says that anything in the folder may have changed. The watcher's own
// thread only reads the kernel's events and posts them; it is stopped and joined by removeFolder
// and the destructor, which run on the message thread, and a storm of events does not hold the
// stop up.
class FolderWatcher
{
public:
    enum FileSystemEvent
    {
        fileCreated,
        fileUpdated,
        fileDeleted,
        fileRenamedOldName,
        fileRenamedNewName,
        folderCreated,
        folderDeleted,
        eventsLost
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void folderChanged (const juce::File&) {}
        virtual void fileChanged (const juce::File&, FileSystemEvent) {}
    };

    FolderWatcher();
    ~FolderWatcher();

    // Starts watching folder, replacing an earlier one. False when neither the folder nor its
    // parent can be watched (both missing, or inotify unavailable); nothing is then reported.
    bool addFolder (const juce::File& folder);
    void removeFolder();
    bool isWatching() const noexcept;

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

private:
    class Worker;
    void deliver (int fromGeneration, const juce::File& file, FileSystemEvent event);

    std::unique_ptr<Worker> worker;
    int generation = 0;
    std::vector<Listener*> listeners;

    JUCE_DECLARE_WEAK_REFERENCEABLE (FolderWatcher)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FolderWatcher)
};

} // namespace zyo
