#pragma once

namespace zyo::test
{
// A bare X server (xvfb-run, no window manager) has not interned the ICCCM atoms that JUCE 7
// takes as given when it creates a window; JUCE then sets a property named by atom 0 and Xlib
// ends the process. Interning them once, before the first window, makes windows work there.
void prepareDisplayForWindows();
} // namespace zyo::test
