#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zyo::test
{
// Moves the real pointer (the menus poll it) and returns once every window has heard it, in
// order. JUCE takes X events from its connection only when that connection wakes, and any X
// round trip (the menus' pointer polls) can pull events into Xlib's queue without waking it; so
// after the move a few empty client messages go to one of the process's windows over a
// separate connection, each waking the event loop, which then handles all that came before.
// The caller holds the pointer lock. Message thread.
void movePointerTo (juce::Point<int> screenPosition, const juce::Component* windowToWake = nullptr);
} // namespace zyo::test
