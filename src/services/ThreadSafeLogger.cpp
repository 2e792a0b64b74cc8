#include "services/ThreadSafeLogger.h"

namespace zyo
{
ThreadSafeLogger::ThreadSafeLogger()
    : juce::Thread ("ThreadSafeLogger")
{
    queue.ensureStorageAllocated (kReservedMessages);
    spare.ensureStorageAllocated (kReservedMessages);
    startThread (juce::Thread::Priority::background);
}

ThreadSafeLogger::~ThreadSafeLogger()
{
    signalThreadShouldExit();
    wakeUp.signal();

    // Joined without a time limit: the drain never blocks for long, and a
    // killed thread could die holding the queue lock.
    while (isThreadRunning())
        juce::Thread::sleep (2);
}

void ThreadSafeLogger::log (const juce::String& message)
{
    const juce::ScopedLock lock (queueLock);
    queue.add (message);
    wakeUp.signal();
}

int ThreadSafeLogger::getNumQueued() const
{
    const juce::ScopedLock lock (queueLock);
    return queue.size();
}

void ThreadSafeLogger::run()
{
    while (! threadShouldExit())
    {
        // Every message and the destructor signal the event, so the drain sleeps until there is
        // something to take: an idle instance costs no wake-ups.
        wakeUp.wait (-1);

        if (threadShouldExit())
            return;

        // Swap in the spare array (which keeps its storage), so the next
        // writer finds room already reserved and does not allocate.
        {
            const juce::ScopedLock lock (queueLock);
            queue.swapWith (spare);
        }

        // The messages are released here, outside the lock.
        spare.clearQuick();
    }
}
} // namespace zyo
