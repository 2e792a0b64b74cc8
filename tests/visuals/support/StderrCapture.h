/*
 * Swaps the stream buffer of std::cerr for one in memory and puts the old one back on destruction,
 * so captured text does not reach the old buffer.
 */
#pragma once

#include <iostream>
#include <mutex>
#include <sstream>
#include <string>

namespace zyo::test
{
// Collects what any thread writes to std::cerr while it lives (JUCE's debug output on Linux
// goes there).
class StderrCapture
{
public:
    StderrCapture() : previous (std::cerr.rdbuf (&buffer)) {}
    // Nested captures must end in reverse order, or std::cerr is left pointing at a destroyed
    // buffer.
    ~StderrCapture() { std::cerr.rdbuf (previous); }

    std::string text() const { return buffer.text(); }
    bool contains (const std::string& s) const { return text().find (s) != std::string::npos; }

private:
    class LockedBuffer : public std::stringbuf
    {
    public:
        std::string text() const
        {
            const std::lock_guard<std::recursive_mutex> lock (mutex);
            return str();
        }

    protected:
        std::streamsize xsputn (const char* s, std::streamsize n) override
        {
            const std::lock_guard<std::recursive_mutex> lock (mutex);
            return std::stringbuf::xsputn (s, n);
        }

        int_type overflow (int_type c) override
        {
            const std::lock_guard<std::recursive_mutex> lock (mutex);
            return std::stringbuf::overflow (c);
        }

    private:
        // Recursive because the base xsputn can call overflow on the same thread with the lock
        // already held.
        mutable std::recursive_mutex mutex;
    };

    // Must stay declared before previous, whose initialiser installs this buffer in std::cerr.
    LockedBuffer buffer;
    std::streambuf* previous;
};
} // namespace zyo::test
