#include "themes/FolderWatcherRecords.h"

#include "services/ExternalText.h"

#include <sys/inotify.h>

namespace zyo
{
FolderWatcherRecords::FolderWatcherRecords (int inotifyDescriptor, const juce::File& folderToWatch, Report reportEvent)
    : inotifyFd (inotifyDescriptor), folder (folderToWatch), report (std::move (reportEvent))
{
}

bool FolderWatcherRecords::watch()
{
    // The parent first: a folder created between the two calls is then seen either way.
    constexpr uint32_t parentMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR;
    parentWatch = ::inotify_add_watch (inotifyFd, folder.getParentDirectory().getFullPathName().toRawUTF8(), parentMask);
    watchFolder();
    return parentWatch >= 0 || folderWatch >= 0;
}

void FolderWatcherRecords::watchFolder()
{
    constexpr uint32_t folderMask = IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR;
    folderWatch = ::inotify_add_watch (inotifyFd, folder.getFullPathName().toRawUTF8(), folderMask);
}

void FolderWatcherRecords::handle (const char* buffer, size_t length)
{
    for (size_t offset = 0; offset + sizeof (inotify_event) <= length;)
    {
        const auto* event = reinterpret_cast<const inotify_event*> (buffer + offset);
        offset += sizeof (inotify_event) + event->len;

        if ((event->mask & IN_Q_OVERFLOW) != 0)
        {
            // Whatever the lost records said, the folder is watched if it is there, and all of it
            // is to be read again.
            watchFolder();
            report (folder, FolderWatcher::eventsLost);
            continue;
        }

        // The name field is padded with zeros; the name ends at the first.
        const std::string name (event->len > 0 ? event->name : "");

        if (event->wd == parentWatch)
            handleParent (event->mask, name);
        else if (event->wd == folderWatch)
            handleFolder (event->mask, name);
    }
}

void FolderWatcherRecords::handleParent (uint32_t mask, const std::string& name)
{
    if ((mask & IN_IGNORED) != 0)
        parentWatch = -1;

    if ((mask & IN_ISDIR) == 0 || name != folder.getFileName().toStdString())
        return;

    if ((mask & (IN_CREATE | IN_MOVED_TO)) != 0)
    {
        watchFolder();
        report (folder, FolderWatcher::folderCreated);
    }

    if ((mask & (IN_DELETE | IN_MOVED_FROM)) != 0)
    {
        // A folder moved away would keep its watch; what happens in it now is no concern here.
        if (folderWatch >= 0)
            ::inotify_rm_watch (inotifyFd, folderWatch);
        folderWatch = -1;
        report (folder, FolderWatcher::folderDeleted);
    }
}

void FolderWatcherRecords::handleFolder (uint32_t mask, const std::string& name)
{
    if ((mask & IN_IGNORED) != 0)
    {
        folderWatch = -1;
        return;
    }

    if (name.empty() || (mask & IN_ISDIR) != 0)
        return;

    const auto file = folder.getChildFile (ExternalText::fromBytes (name));

    if ((mask & IN_CREATE) != 0)
        report (file, FolderWatcher::fileCreated);
    if ((mask & IN_CLOSE_WRITE) != 0)
        report (file, FolderWatcher::fileUpdated);
    if ((mask & IN_DELETE) != 0)
        report (file, FolderWatcher::fileDeleted);
    if ((mask & IN_MOVED_FROM) != 0)
        report (file, FolderWatcher::fileRenamedOldName);
    if ((mask & IN_MOVED_TO) != 0)
        report (file, FolderWatcher::fileRenamedNewName);
}
} // namespace zyo
