#pragma once

#include <juce_core/juce_core.h>

#include "services/ThreadSafeLogger.h"
#include "services/ZYOPaths.h"
#include "support/TestFiles.h"

#include <ostream>
#include <thread>

// Readable failure messages for the framework's texts.
namespace juce
{
inline void PrintTo (const String& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo (const StringArray& a, std::ostream* os)
{
    *os << "{ ";
    for (const auto& s : a)
        *os << '"' << s.toStdString() << "\" ";
    *os << "}";
}
} // namespace juce

namespace zyo::test
{
inline void waitUntilDrained (const ThreadSafeLogger& logger)
{
    // Ends because the drain runs at least every 100 ms; the test's own time
    // limit catches a drain that never runs.
    while (logger.getNumQueued() > 0)
        std::this_thread::yield();
}

inline juce::StringArray readLines (const juce::File& file)
{
    juce::StringArray lines;
    lines.addLines (file.loadFileAsString());
    return lines;
}

inline bool containsLine (const juce::StringArray& lines, const juce::String& line)
{
    return lines.contains (line);
}

inline juce::File loadingLogFile() { return ZYOPaths::logsFolder().getChildFile ("LoadingLog.txt"); }
inline juce::File generalLogFile() { return ZYOPaths::logsFolder().getChildFile ("genLog.txt"); }

// The whole ZYO folder removed, as on a first start.
inline void removeZyoFolder()
{
    ZYOPaths::rootFolder().deleteRecursively();
}
} // namespace zyo::test
