#pragma once

#include <juce_core/juce_core.h>

#include <dlfcn.h>

namespace zyo::test
{
// A bare X server (Xvfb without a window manager) lacks the window-manager atoms that JUCE looks
// up once, when it first opens the display, and then sets without checking: the first desktop
// window would end the process with BadAtom. Creates them; call before anything in the process
// touches the desktop. The connection stays open so the server keeps the atoms.
inline bool prepareBareXServer()
{
    static const bool ready = []
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            return false;

        auto* x11 = ::dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (x11 == nullptr)
            return false;

        using OpenDisplay = void* (*) (const char*);
        using InternAtom = unsigned long (*) (void*, const char*, int);
        using Sync = int (*) (void*, int);
        auto* openDisplay = reinterpret_cast<OpenDisplay> (::dlsym (x11, "XOpenDisplay"));
        auto* internAtom = reinterpret_cast<InternAtom> (::dlsym (x11, "XInternAtom"));
        auto* sync = reinterpret_cast<Sync> (::dlsym (x11, "XSync"));
        auto* display = openDisplay != nullptr ? openDisplay (nullptr) : nullptr;
        if (display == nullptr || internAtom == nullptr || sync == nullptr)
            return false;

        for (auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                            "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_MOTIF_WM_HINTS",
                            "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO" })
            internAtom (display, name, 0);

        sync (display, 0);
        return true;
    }();
    return ready;
}
} // namespace zyo::test
