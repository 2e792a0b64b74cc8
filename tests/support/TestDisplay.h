#pragma once

#include <sys/types.h>

namespace zyo::test
{
// Asked for by ZYO_TEST_XVFB=1 (CTest sets it for every test): starts a private X server (Xvfb)
// for this process and points DISPLAY at it, so tests running side by side never share a
// keyboard focus, a pointer or a stack of windows. Its screen is 1920x1200, or the size that
// ZYO_TEST_SCREEN gives ("1366x768"). The server stops with this object, or with the process if
// that dies first. Without ZYO_TEST_XVFB the process keeps the DISPLAY it has.
class PrivateDisplay
{
public:
    PrivateDisplay();
    ~PrivateDisplay();

    // False when a server was asked for and could not be started (the reason is on stderr).
    bool isUsable() const noexcept { return usable; }

    PrivateDisplay (const PrivateDisplay&) = delete;
    PrivateDisplay& operator= (const PrivateDisplay&) = delete;

private:
    pid_t server = -1;
    bool usable = true;
};

// A bare X server (Xvfb, no window manager) has not interned the ICCCM atoms that JUCE 7
// takes as given when it creates a window; JUCE then sets a property named by atom 0 and Xlib
// ends the process. Interning them once, before the first window, makes windows work there.
void prepareDisplayForWindows();

// For a display shared by several test processes (a developer's own DISPLAY), which has one
// pointer: a test that moves the pointer, or reads it (a popup menu polls it), holds this lock
// for its whole run.
class ScopedPointerLock
{
public:
    ScopedPointerLock();
    ~ScopedPointerLock();

private:
    int fd = -1;
};
} // namespace zyo::test
