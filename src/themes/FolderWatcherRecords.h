#pragma once

#include "themes/FolderWatcher.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace zyo
{
// What a folder watcher makes of the records it reads from its inotify descriptor: it keeps the
// watches of the folder and of its parent on that descriptor and reports each record's events.
// Records lost to an overflow of the kernel's queue are reported as one eventsLost for the
// folder, after the folder is watched again (its creation may have been among them). The
// watcher's thread only.
class FolderWatcherRecords
{
public:
    using Report = std::function<void (const juce::File&, FolderWatcher::FileSystemEvent)>;

    // inotifyFd stays open, owned by the caller, for as long as this lives.
    FolderWatcherRecords (int inotifyFd, const juce::File& folderToWatch, Report reportEvent);

    // Watches the parent, then the folder; false when neither can be watched.
    bool watch();
    // Reports the events of the records in buffer [0, length), as read from the descriptor.
    void handle (const char* buffer, size_t length);

private:
    void watchFolder();
    void handleParent (uint32_t mask, const std::string& name);
    void handleFolder (uint32_t mask, const std::string& name);

    const int inotifyFd;
    const juce::File folder;
    const Report report;
    int parentWatch = -1;
    int folderWatch = -1;
};
} // namespace zyo
