#pragma once

#include <atomic>
#include <memory>

namespace zyo
{
// A per-slot array of single-word values shared between the message thread and the audio
// thread without a lock. Resizing happens only while no audio runs (registration, prepare).
template <typename T>
class RelaxedAtomicArray
{
public:
    RelaxedAtomicArray() = default;
    RelaxedAtomicArray (const RelaxedAtomicArray&) = delete;
    RelaxedAtomicArray& operator= (const RelaxedAtomicArray&) = delete;

    int size() const noexcept { return count; }

    // Keeps existing values, fills new entries with fill.
    void resize (int newSize, T fill = T {})
    {
        newSize = newSize > 0 ? newSize : 0;
        if (newSize == count)
            return;

        std::unique_ptr<std::atomic<T>[]> fresh (new std::atomic<T>[(size_t) newSize]);
        for (int i = 0; i < newSize; ++i)
            fresh[(size_t) i].store (i < count ? values[(size_t) i].load (std::memory_order_relaxed) : fill,
                                     std::memory_order_relaxed);
        values = std::move (fresh);
        count = newSize;
    }

    void growTo (int minimumSize, T fill = T {})
    {
        if (minimumSize > count)
            resize (minimumSize, fill);
    }

    T get (int index) const noexcept
    {
        return (unsigned) index < (unsigned) count ? values[(size_t) index].load (std::memory_order_relaxed) : T {};
    }

    void set (int index, T value) noexcept
    {
        if ((unsigned) index < (unsigned) count)
            values[(size_t) index].store (value, std::memory_order_relaxed);
    }

    void fill (T value) noexcept
    {
        for (int i = 0; i < count; ++i)
            values[(size_t) i].store (value, std::memory_order_relaxed);
    }

private:
    std::unique_ptr<std::atomic<T>[]> values;
    int count = 0;
};
} // namespace zyo
