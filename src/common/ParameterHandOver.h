#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace zyo
{
// Parameter changes handed from the threads that call parameter listeners to the audio thread.
// A listener only stores the value and marks its slot; the audio thread takes every marked
// slot at the start of its next block and applies it there, so state machines and smoothers
// are only ever touched by the audio thread. A trigger slot also counts its presses: a press
// and release between two blocks still reach the audio thread as both, and a press is never
// lost to a block that starts while it is being posted.
class ParameterHandOver
{
public:
    static constexpr int kMaxSlots = 64;

    ParameterHandOver() = default;

    // Before any listener is registered: one slot per ID; triggers are the IDs for which
    // isTrigger returns true.
    template <typename IsTrigger>
    void setParameters (const juce::StringArray& parameterIds, IsTrigger&& isTrigger)
    {
        jassert (parameterIds.size() <= kMaxSlots);
        ids = parameterIds;
        triggerSlots = 0;
        for (int i = 0; i < juce::jmin (kMaxSlots, ids.size()); ++i)
            if (isTrigger (ids[i]))
                triggerSlots |= bitOf (i);
    }

    // Listener side, any thread. False for an ID without a slot.
    bool post (const juce::String& id, float value) noexcept
    {
        const auto slot = ids.indexOf (id);
        if (slot < 0 || slot >= kMaxSlots)
            return false;

        values[(size_t) slot].store (value, std::memory_order_relaxed);
        // The count goes up before the slot is marked, so the take that sees the mark sees the press.
        if ((triggerSlots & bitOf (slot)) != 0 && value > 0.5f)
            presses[(size_t) slot].fetch_add (1, std::memory_order_release);
        pending.fetch_or (bitOf (slot), std::memory_order_acq_rel);
        return true;
    }

    bool hasPending() const noexcept { return pending.load (std::memory_order_acquire) != 0; }

    // Audio side: apply (id, value) for every slot posted since the last call, in slot order.
    // A trigger pressed since the last call is applied pressed (once, however often it was
    // pressed), then released when its last value is a release.
    template <typename Apply>
    void take (Apply&& apply)
    {
        if (pending.load (std::memory_order_acquire) == 0)
            return;

        const auto posted = pending.exchange (0, std::memory_order_acq_rel);

        for (int slot = 0; slot < kMaxSlots; ++slot)
        {
            if ((posted & bitOf (slot)) == 0)
                continue;

            const auto value = values[(size_t) slot].load (std::memory_order_relaxed);
            if ((triggerSlots & bitOf (slot)) == 0)
            {
                apply (ids.getReference (slot), value);
                continue;
            }

            // A trigger acts on its press alone: a held value seen again is not a new press.
            const auto count = presses[(size_t) slot].load (std::memory_order_acquire);
            if (count != pressesTaken[(size_t) slot])
            {
                pressesTaken[(size_t) slot] = count;
                apply (ids.getReference (slot), 1.0f);
            }
            if (value <= 0.5f)
                apply (ids.getReference (slot), value);
        }
    }

private:
    static constexpr std::uint64_t bitOf (int slot) noexcept { return std::uint64_t { 1 } << slot; }

    juce::StringArray ids;
    std::uint64_t triggerSlots = 0;
    std::array<std::atomic<float>, kMaxSlots> values {};
    std::atomic<std::uint64_t> pending { 0 };
    // Presses posted per trigger slot, and (audio side) how many of them were applied.
    std::array<std::atomic<std::uint32_t>, kMaxSlots> presses {};
    std::array<std::uint32_t, kMaxSlots> pressesTaken {};
};
} // namespace zyo
