#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
// JUCE's own Linux message-loop step (defined in juce_events); plug-in builds have no
// runDispatchLoopUntil, so the tests drive the queue through it.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace zyo::test
{
// Delivers posted messages, timers and async updates for about the given time.
inline void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    do
    {
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    } while (juce::Time::getMillisecondCounterHiRes() < end);
}
} // namespace zyo::test
