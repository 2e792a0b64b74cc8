#include "support/TestDisplay.h"

#include <cstdlib>
#include <dlfcn.h>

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
} // namespace zyo::test
