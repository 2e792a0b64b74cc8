#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include <sys/ioctl.h>

namespace zyo::test
{
// The process's inotify descriptors.
inline std::set<int> inotifyDescriptors()
{
    std::set<int> found;
    for (const auto& entry : std::filesystem::directory_iterator ("/proc/self/fd"))
    {
        std::error_code error;
        if (std::filesystem::read_symlink (entry.path(), error).string() == "anon_inode:inotify" && ! error)
            found.insert (std::stoi (entry.path().filename().string()));
    }
    return found;
}

// Waits (without running the message loop) until whoever reads an inotify descriptor has read
// everything queued on it; false when that takes longer than the limit.
inline bool waitUntilQueueRead (int descriptor, int limitMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) limitMilliseconds;
    for (;;)
    {
        int queued = 0;
        if (::ioctl (descriptor, FIONREAD, &queued) != 0)
            return false;
        if (queued == 0)
            return true;
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        juce::Thread::yield();
    }
}
} // namespace zyo::test
