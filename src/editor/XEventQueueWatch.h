#pragma once

#include <juce_events/juce_events.h>

namespace zyo
{
// Hands on X events that wait in Xlib's queue with nothing left on the connection to wake the
// event loop. The framework reads the window system's connection only when its socket turns
// readable, but every other round trip on that connection reads the events that came before its
// reply into Xlib's queue: the OpenGL render thread's buffer swaps, and on the message thread the
// pointer polls of the tooltip and the views' "is the window showing" questions. A click read so
// while the editor is at rest waited there, unheard, until the next input. Looks on a timer
// while an editor is open; does nothing without an X display.
class XEventQueueWatch : private juce::Timer
{
public:
    static constexpr int kPeriodMs = 20;

    XEventQueueWatch();
    ~XEventQueueWatch() override;

    // Message thread. Hands on the waiting events, as the loop does when the socket wakes it;
    // false when none waited. The events may close the editor that owns a watch.
    static bool handOnWaitingEvents();

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XEventQueueWatch)
};
} // namespace zyo
