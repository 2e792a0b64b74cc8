#include "editor/BrowserLauncher.h"

#include "services/UpdateCheck.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zyo
{
namespace
{
// Children the message loop could not watch (no message loop, or a kernel without pidfd_open):
// reaped at a later launch.
std::vector<pid_t>& unwatchedChildren()
{
    static std::vector<pid_t> children;
    return children;
}

void reapEndedUnwatchedChildren()
{
    auto& children = unwatchedChildren();
    children.erase (std::remove_if (children.begin(), children.end(),
                                    [] (pid_t child) { return ::waitpid (child, nullptr, WNOHANG) != 0; }),
                    children.end());
}

// Reaps the child on the message thread as soon as it ends, so no zombie stays for the host's
// life: the message loop watches a descriptor of the child, which turns readable when it ends. No
// SIGCHLD handler (the signal belongs to the host) and no thread left waiting in a plug-in that
// may be unloaded. The system call directly: the C library's wrapper is too recent for some hosts.
bool reapWhenEnded (pid_t child)
{
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return false;

    const auto descriptor = (int) ::syscall (SYS_pidfd_open, child, 0);
    if (descriptor < 0)
        return false;

    juce::LinuxEventLoop::registerFdCallback (descriptor, [child] (int fd)
    {
        if (::waitpid (child, nullptr, WNOHANG) == 0)
            return;
        juce::LinuxEventLoop::unregisterFdCallback (fd);
        ::close (fd);
    });
    return true;
}

// Started with posix_spawn, not fork: the C library's spawn shares the process's memory with the
// child until it execs, so the audio thread's pages are not marked copy-on-write and a click on
// the button while audio plays costs no dropout (a fork of a host process does).
bool startXdgOpen (const juce::String& url)
{
    reapEndedUnwatchedChildren();

    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init (&actions) != 0)
        return false;
    // Quiet, as the framework's launcher keeps it.
    ::posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    const auto address = url.toStdString();
    char program[] = "xdg-open";
    std::vector<char> argument (address.begin(), address.end());
    argument.push_back (0);
    char* const arguments[] = { program, argument.data(), nullptr };

    pid_t child = 0;
    const auto result = ::posix_spawnp (&child, program, &actions, nullptr, arguments, environ);
    ::posix_spawn_file_actions_destroy (&actions);
    if (result != 0)
        return false;
    if (! reapWhenEnded (child))
        unwatchedChildren().push_back (child);
    return true;
}
} // namespace

BrowserStarter& browserStarter()
{
    static BrowserStarter starter { startXdgOpen };
    return starter;
}

bool openDownloadUrl (const juce::String& url)
{
    if (! version::isSafeDownloadUrl (url.toStdString()))
        return false;
    auto& start = browserStarter();
    return start != nullptr && start (url);
}
} // namespace zyo
