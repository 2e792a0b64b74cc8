#include "editor/BrowserLauncher.h"

#include "services/UpdateCheck.h"

#include <algorithm>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace zyo
{
namespace
{
// Started with posix_spawn, not fork: the C library's spawn shares the process's memory with the
// child until it execs, so the audio thread's pages are not marked copy-on-write and a click on
// the button while audio plays costs no dropout (a fork of a host process does).
bool startXdgOpen (const juce::String& url)
{
    // Finished children are reaped here, so none stays a zombie for long.
    static std::vector<pid_t> children;
    children.erase (std::remove_if (children.begin(), children.end(),
                                    [] (pid_t child) { return ::waitpid (child, nullptr, WNOHANG) != 0; }),
                    children.end());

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
    children.push_back (child);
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
