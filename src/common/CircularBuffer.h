#pragma once

#include <atomic>
#include <vector>

namespace zyo
{
// A fixed-length ring written by the audio thread and read by the editor without a lock.
// The length is set once, before audio runs; push never allocates.
template <typename T>
class CircularBuffer
{
public:
    CircularBuffer() = default;
    explicit CircularBuffer (int length) { resize (length); }

    // Message thread only, while no audio runs.
    void resize (int length)
    {
        data.assign ((size_t) (length > 0 ? length : 0), T {});
        writeIndex.store (0, std::memory_order_relaxed);
    }

    void push (const T& value) noexcept
    {
        const auto size = (int) data.size();
        if (size == 0)
            return;

        auto index = writeIndex.load (std::memory_order_relaxed);
        if (index < 0 || index >= size)
            index = 0;
        data[(size_t) index] = value;
        writeIndex.store ((index + 1) % size, std::memory_order_release);
    }

    int size() const noexcept { return (int) data.size(); }
    int getWriteIndex() const noexcept { return writeIndex.load (std::memory_order_acquire); }
    const T& operator[] (int index) const noexcept { return data[(size_t) index]; }
    T& operator[] (int index) noexcept { return data[(size_t) index]; }

    // The value written most recently (the one before the write index).
    T latest() const noexcept
    {
        const auto size = (int) data.size();
        if (size == 0)
            return T {};
        return data[(size_t) ((getWriteIndex() + size - 1) % size)];
    }

    std::vector<T> data;
    std::atomic<int> writeIndex { 0 };
};
} // namespace zyo
