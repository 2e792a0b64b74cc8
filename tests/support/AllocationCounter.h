#pragma once

#include <cstddef>

namespace zyo::test
{
// Counts the global operator new calls made by the calling thread while a
// ScopedAllocationCount is alive on it.
class ScopedAllocationCount
{
public:
    ScopedAllocationCount();
    ~ScopedAllocationCount();

    std::size_t getCount() const;

private:
    std::size_t start;
};

// Watches the pthread mutexes (every juce::CriticalSection and std::mutex) while it is alive. The
// thread that opens it is the one under watch (the audio thread's role): it may lock only what
// no other thread locks meanwhile, so it can never wait for one. Try-locks are not watched: they
// never wait. One watch at a time in the process.
class ScopedLockWatch
{
public:
    ScopedLockWatch();
    ~ScopedLockWatch();

    // Mutexes the watched thread locked that another thread also locked so far.
    std::size_t getSharedLockCount() const;
    // Locks on the watched thread that found their mutex held and had to wait.
    std::size_t getWaitCount() const;
};
} // namespace zyo::test
