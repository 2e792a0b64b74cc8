#include "support/TestDisplay.h"

#include <cstdlib>
#include <cctype>
#include <cerrno>
#include <string>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zyo::test
{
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
