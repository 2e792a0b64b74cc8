#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace zyo
{
namespace detail
{
// How a ring value is kept: as its floats, each a relaxed atomic.
template <typename T>
struct RingLanes;

template <>
struct RingLanes<float>
{
    static constexpr std::size_t count = 1;
    static float get (const float& value, std::size_t) noexcept { return value; }
    static void set (float& value, std::size_t, float lane) noexcept { value = lane; }
};

template <std::size_t N>
struct RingLanes<std::array<float, N>>
{
    static constexpr std::size_t count = N;
    static float get (const std::array<float, N>& value, std::size_t i) noexcept { return value[i]; }
    static void set (std::array<float, N>& value, std::size_t i, float lane) noexcept { value[i] = lane; }
};
} // namespace detail

// A fixed-length ring written by the audio thread and read by the editor (and a render thread)
// without a lock. The length is set once, before audio runs; push never allocates. Each float
// is a relaxed atomic, so a reader that meets the slot being written gets some mix of the old
// and the new value (harmless for a display) instead of a data race.
template <typename T>
class CircularBuffer
{
public:
    CircularBuffer() = default;
    explicit CircularBuffer (int length) { resize (length); }

    // Message thread only, while no audio runs.
    void resize (int length)
    {
        length = length > 0 ? length : 0;
        lanes.reset (length > 0 ? new std::atomic<float>[(std::size_t) length * Lanes::count] : nullptr);
        count = length;
        for (std::size_t i = 0; i < (std::size_t) length * Lanes::count; ++i)
            lanes[i].store (0.0f, std::memory_order_relaxed);
        writeIndex.store (0, std::memory_order_relaxed);
        pushes.store (0, std::memory_order_relaxed);
    }

    void push (const T& value) noexcept
    {
        if (count == 0)
            return;

        auto index = writeIndex.load (std::memory_order_relaxed);
        if (index < 0 || index >= count)
            index = 0;
        auto* slot = lanes.get() + (std::size_t) index * Lanes::count;
        for (std::size_t i = 0; i < Lanes::count; ++i)
            slot[i].store (Lanes::get (value, i), std::memory_order_relaxed);
        writeIndex.store ((index + 1) % count, std::memory_order_release);
        pushes.store (pushes.load (std::memory_order_relaxed) + 1, std::memory_order_release);
    }

    int size() const noexcept { return count; }
    int getWriteIndex() const noexcept { return writeIndex.load (std::memory_order_acquire); }

    // How many values were pushed since the last resize (wrapping): a view whose ring has not
    // moved since its last frame has nothing new to show. The write index alone cannot tell, as
    // a whole turn of the ring brings it back.
    std::uint32_t getPushCount() const noexcept { return pushes.load (std::memory_order_acquire); }

    T operator[] (int index) const noexcept
    {
        T value {};
        const auto* slot = lanes.get() + (std::size_t) index * Lanes::count;
        for (std::size_t i = 0; i < Lanes::count; ++i)
            Lanes::set (value, i, slot[i].load (std::memory_order_relaxed));
        return value;
    }

    // The value written most recently (the one before the write index).
    T latest() const noexcept
    {
        if (count == 0)
            return T {};
        return (*this)[(getWriteIndex() + count - 1) % count];
    }

private:
    using Lanes = detail::RingLanes<T>;

    std::unique_ptr<std::atomic<float>[]> lanes;
    int count = 0;
    std::atomic<int> writeIndex { 0 };
    std::atomic<std::uint32_t> pushes { 0 };
};
} // namespace zyo
