#pragma once

#include <juce_core/juce_core.h>

#include "common/LogSink.h"

namespace zyo
{
// A message queue that any thread, the audio thread included, can hand text
// to without touching a file. A background thread, asleep until a message
// arrives, drains the queue and discards what it takes; nothing given to this
// logger reaches the disk.
class ThreadSafeLogger : public juce::Thread,
                         public LogSink
{
public:
    static constexpr int kReservedMessages = 128;

    ThreadSafeLogger();
    ~ThreadSafeLogger() override;

    // Any thread. Copies the message (a reference-count increment) into the
    // queue; no allocation while fewer than kReservedMessages wait to be drained.
    void log (const juce::String& message) override;

    // Messages handed over and not yet taken by the drain.
    int getNumQueued() const;

    void run() override;

private:
    juce::CriticalSection queueLock;
    juce::Array<juce::String> queue;
    juce::WaitableEvent wakeUp { false };

    // Touched by the drain thread only: the storage swapped in for the queue.
    juce::Array<juce::String> spare;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThreadSafeLogger)
};
} // namespace zyo
