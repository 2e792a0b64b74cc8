#pragma once

#include <juce_core/juce_core.h>

#include <unordered_map>

namespace zyo
{
// Keeps a log from filling up with one line over and over (a theme file saved many times a
// second rebuilds, and logs, the same look-and-feels each time): a line identical to one
// written less than a window ago is dropped. Not thread-safe; the caller serialises.
class RepeatedLineFilter
{
public:
    static constexpr juce::int64 defaultWindowMilliseconds = 60 * 1000;

    explicit RepeatedLineFilter (juce::int64 windowMilliseconds = defaultWindowMilliseconds);

    // True when the line is to be written at nowMilliseconds (any steady scale); a written line
    // opens a new window for itself.
    bool admit (const juce::String& line, juce::int64 nowMilliseconds);

    // Forgets every line (the log they went to was emptied).
    void clear() { lastWritten.clear(); }

private:
    // Lines are remembered by a 64-bit hash; a memory fuller than this forgets what is old.
    static constexpr size_t kMaxRemembered = 1024;

    const juce::int64 window;
    std::unordered_map<juce::uint64, juce::int64> lastWritten;
};

} // namespace zyo
