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

// Input as a hand makes it: the X server's test extension presses or releases a pointer button
// where the pointer is, or presses and releases a key (named as X names it: "Escape"), over a
// connection of its own, and returns once the server has sent the events on. Nothing here wakes
// the event loop or waits for the process to hear them: the caller waits for what they do.
void pressButtonWithServer (int button = 1);
void releaseButtonWithServer (int button = 1);
void typeKeyWithServer (const char* keySymName);

// Who makes a round trip on the framework's own X connection.
enum class RoundTripFrom
{
    otherThread,   // as the OpenGL render thread's buffer swap does
    messageThread  // as a timer does that asks where the pointer is or whether a window shows
};

// Makes one round trip on the framework's X connection, outside its event loop. It reads every
// event the server has sent so far into Xlib's queue, and leaves the connection's socket with
// nothing to wake the event loop on. Called on the message thread, which it does not leave to
// the loop: the events the server sent before the call are all taken.
void roundTripOnFrameworkConnection (RoundTripFrom who);

} // namespace zyo::test
