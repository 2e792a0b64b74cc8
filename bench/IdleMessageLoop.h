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

// The message loop as a test or a plug-in's own message thread runs it: dispatching what comes,
// sleeping a millisecond when nothing does, for the given time.
inline void pumpMessagesFor (std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
}
} // namespace zyo::bench
