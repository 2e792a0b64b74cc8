#include "support/TestDisplay.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zyo::test
{
namespace
{
constexpr int kServerStartTimeoutMs = 30000;
// Wide enough for the editor at 100 % with its window, expanded: a smaller screen makes it open
// at a smaller scale.
constexpr const char* kDefaultScreenSize = "1920x1200";

bool privateDisplayWanted()
{
    const char* wanted = std::getenv ("ZYO_TEST_XVFB");
    return wanted != nullptr && std::strcmp (wanted, "1") == 0;
}

// The screen's size as "WIDTHxHEIGHT": ZYO_TEST_SCREEN when it is one, else the default.
std::string screenSize()
{
    const char* asked = std::getenv ("ZYO_TEST_SCREEN");
    if (asked == nullptr || *asked == 0)
        return kDefaultScreenSize;

    int width = 0, height = 0;
    char end = 0;
    if (std::sscanf (asked, "%dx%d%c", &width, &height, &end) != 2 || width < 320 || height < 200 || width > 8192 || height > 8192)
    {
        std::fprintf (stderr, "ZYO_TEST_SCREEN=%s is not a screen size like 1366x768; using %s.\n", asked, kDefaultScreenSize);
        return kDefaultScreenSize;
    }
    return std::to_string (width) + "x" + std::to_string (height);
}

// The child side: Xvfb writes its display number to the pipe once it accepts connections.
[[noreturn]] void execServer (int readyFd, pid_t parent, const std::string& screen)
{
    // Dies with the test process, even when that is killed (a timeout) or crashes.
    ::prctl (PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent)
        ::_exit (1);

    ::fcntl (readyFd, F_SETFD, 0);
    if (const int quiet = ::open ("/dev/null", O_WRONLY); quiet >= 0)
    {
        ::dup2 (quiet, STDOUT_FILENO);
        ::dup2 (quiet, STDERR_FILENO);
    }

    const auto fd = std::to_string (readyFd);
    const auto geometry = screen + "x24";
    ::execlp ("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", geometry.c_str(),
              static_cast<char*> (nullptr));
    ::_exit (127);
}

// The display number the server wrote, or an empty string when it ended or took too long.
std::string readDisplayNumber (int readyFd)
{
    std::string number;
    for (;;)
    {
        pollfd ready { readyFd, POLLIN, 0 };
        const int polled = ::poll (&ready, 1, kServerStartTimeoutMs);
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            return {};

        char c = 0;
        const auto n = ::read (readyFd, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return {};
        if (c == '\n')
            return number;
        if (! std::isdigit ((unsigned char) c))
            return {};
        number += c;
    }
}
} // namespace

PrivateDisplay::PrivateDisplay()
{
    if (! privateDisplayWanted())
        return;

    int pipeFds[2] = { -1, -1 };
    if (::pipe2 (pipeFds, O_CLOEXEC) != 0)
    {
        std::perror ("PrivateDisplay: pipe");
        usable = false;
        return;
    }

    const auto parent = ::getpid();
    const auto screen = screenSize();
    server = ::fork();
    if (server == 0)
        execServer (pipeFds[1], parent, screen);

    ::close (pipeFds[1]);
    const auto number = server > 0 ? readDisplayNumber (pipeFds[0]) : std::string();
    ::close (pipeFds[0]);

    if (number.empty())
    {
        if (server > 0)
        {
            ::kill (server, SIGTERM);
            while (::waitpid (server, nullptr, 0) < 0 && errno == EINTR) {}
            server = -1;
        }
        std::fprintf (stderr, "No private X server: could not start Xvfb (install the xvfb package; scripts/common.sh does).\n");
        usable = false;
        return;
    }

    ::setenv ("DISPLAY", (":" + number).c_str(), 1);
}

PrivateDisplay::~PrivateDisplay()
{
    if (server <= 0)
        return;

    ::kill (server, SIGTERM);
    while (::waitpid (server, nullptr, 0) < 0 && errno == EINTR) {}
}

void prepareDisplayForWindows()
{
    const char* displayName = std::getenv ("DISPLAY");
    if (displayName == nullptr || *displayName == 0)
        return;

    // Loaded at run time like JUCE does, so the test runner does not link X11.
    void* x11 = ::dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (x11 == nullptr)
        return;

    using OpenDisplay = void* (*) (const char*);
    using InternAtom = unsigned long (*) (void*, const char*, int);

    const auto openDisplay = reinterpret_cast<OpenDisplay> (::dlsym (x11, "XOpenDisplay"));
    const auto internAtom = reinterpret_cast<InternAtom> (::dlsym (x11, "XInternAtom"));

    // The connection stays open for the whole run: a bare X server resets, and forgets its
    // atoms, when its last client disconnects.
    if (openDisplay != nullptr && internAtom != nullptr)
        if (void* display = openDisplay (displayName))
            for (const auto* name : { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "WM_STATE", "WM_CHANGE_STATE", "_NET_WM_PING" })
                internAtom (display, name, 0);
}

ScopedPointerLock::ScopedPointerLock()
{
    const char* displayName = std::getenv ("DISPLAY");
    std::string path = "/tmp/zyo-test-pointer";
    for (const char* c = displayName != nullptr ? displayName : ""; *c != 0; ++c)
        path += std::isalnum ((unsigned char) *c) ? *c : '_';

    fd = ::open ((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0)
        while (::flock (fd, LOCK_EX) != 0 && errno == EINTR) {}
}

ScopedPointerLock::~ScopedPointerLock()
{
    if (fd >= 0)
    {
        ::flock (fd, LOCK_UN);
        ::close (fd);
    }
}
} // namespace zyo::test
