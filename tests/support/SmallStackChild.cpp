/*
 * Forks a child that runs the checks on a thread with the requested stack size, while the parent
 * follows through a pipe. Each index is written before its check runs, so the last one read names
 * the check under way when the child ended. The parent reads until the pipe closes, then reaps the
 * child and turns its status into text.
 */
#include "support/SmallStackChild.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zyo::test
{
namespace
{
struct ChildJob
{
    int count;
    const std::function<bool (int)>* check;
    int progressFd;
};

// Tells the parent which check starts, then runs it; a failed check ends the child at once.
void* runJob (void* argument)
{
    const auto& job = *static_cast<ChildJob*> (argument);

    for (int i = 0; i < job.count; ++i)
    {
        // Written straight to the pipe with no buffer in this process, so the index survives a
        // crash in the check that follows.
        if (::write (job.progressFd, &i, sizeof (i)) != (ssize_t) sizeof (i))
            ::_exit (4);
        if (! (*job.check) (i))
            ::_exit (3);
    }

    return nullptr;
}

// Leaves through _exit, so the child never returns into the caller's code or runs its exit
// handlers. Status 3 is a failed check, 4 a failed pipe write, 5 a thread that could not be set
// up.
[[noreturn]] void runChild (int count, std::size_t stackBytes, unsigned timeoutSeconds,
                            const std::function<bool (int)>& check, int progressFd)
{
    ::alarm (timeoutSeconds);

    pthread_attr_t attributes;
    pthread_attr_init (&attributes);
    if (pthread_attr_setstacksize (&attributes, stackBytes) != 0)
        ::_exit (5);

    // The thread reads the job from this stack frame, which the join below keeps alive.
    ChildJob job { count, &check, progressFd };
    pthread_t thread;
    if (pthread_create (&thread, &attributes, runJob, &job) != 0)
        ::_exit (5);
    pthread_join (thread, nullptr);
    ::_exit (0);
}

std::string describe (int status)
{
    if (WIFEXITED (status))
    {
        switch (WEXITSTATUS (status))
        {
            case 0: return "finished";
            case 3: return "a check failed";
            default: return "exited with status " + std::to_string (WEXITSTATUS (status));
        }
    }

    if (WIFSIGNALED (status))
    {
        const auto signal = WTERMSIG (status);
        if (signal == SIGALRM)
            return "never returned (killed after the time limit)";
        return std::string ("killed by signal ") + std::to_string (signal) + " (" + ::strsignal (signal) + ")";
    }

    return "ended in an unknown way";
}
} // namespace

ChildRun runChecksInChild (int count, std::size_t stackBytes, unsigned timeoutSeconds, const std::function<bool (int)>& check)
{
    ChildRun run;
    int pipeFds[2];
    if (::pipe (pipeFds) != 0)
    {
        run.ending = "no pipe";
        return run;
    }

    const auto pid = ::fork();
    if (pid < 0)
    {
        ::close (pipeFds[0]);
        ::close (pipeFds[1]);
        run.ending = "no fork";
        return run;
    }

    if (pid == 0)
    {
        ::close (pipeFds[0]);
        runChild (count, stackBytes, timeoutSeconds, check, pipeFds[1]);
    }

    ::close (pipeFds[1]);
    int index = -1;
    for (;;)
    {
        int next = 0;
        const auto got = ::read (pipeFds[0], &next, sizeof (next));
        if (got == (ssize_t) sizeof (next))
            index = next;
        else if (got < 0 && errno == EINTR)
            continue;
        else
            break;
    }
    ::close (pipeFds[0]);

    int status = 0;
    while (::waitpid (pid, &status, 0) < 0 && errno == EINTR)
    {
    }

    run.ending = describe (status);
    // For three checks this needs exit status 0 and a last index of 2. With a count of 0 nothing
    // is written, index stays -1 and the run counts as completed.
    run.completed = WIFEXITED (status) && WEXITSTATUS (status) == 0 && index == count - 1;
    run.lastIndex = index;
    return run;
}
} // namespace zyo::test
