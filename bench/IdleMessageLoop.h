#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace zyo::bench
{
// The message loop as a host runs it with nothing to do: blocked until a message arrives, for the
// given time (a helper thread posts the message that ends it).
inline void runIdleMessageLoop (std::chrono::milliseconds duration)
{
    std::atomic<bool> done { false };
    std::thread stopper ([&done, duration]
    {
        std::this_thread::sleep_for (duration);
        juce::MessageManager::callAsync ([&done] { done = true; });
    });
    while (! done)
        juce::dispatchNextMessageOnSystemQueue (false);
    stopper.join();
}
} // namespace zyo::bench
