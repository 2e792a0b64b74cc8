#pragma once

namespace zyo::test
{
// A bare X server (xvfb-run, no window manager) has not interned the ICCCM atoms that JUCE 7
// takes as given when it creates a window; JUCE then sets a property named by atom 0 and Xlib
// ends the process. Interning them once, before the first window, makes windows work there.
void prepareDisplayForWindows();

// Tests run in parallel processes on one X server, which has one pointer. A test that moves the
// pointer, or reads it (a popup menu polls it), holds this lock for its whole run.
class ScopedPointerLock
{
public:
    ScopedPointerLock();
    ~ScopedPointerLock();

private:
    int fd = -1;
};
} // namespace zyo::test
