#pragma once

#include <atomic>

#include <pthread.h>

namespace zyo::test
{
// The fork() calls this process has made since the first call of this function, through the C
// library's fork handlers. (posix_spawn runs none: it does not copy the process's memory.)
inline int forksSoFar()
{
    static std::atomic<int> forks { 0 };
    static const bool counting = pthread_atfork ([] { forks.fetch_add (1); }, nullptr, nullptr) == 0;
    return counting ? forks.load() : -1;
}
} // namespace zyo::test
