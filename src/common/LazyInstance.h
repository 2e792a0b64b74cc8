#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace zyo
{
// Creates one object on first request, from any thread. Readers of an existing
// object take no lock; creation is serialised by a re-entrant lock, and a
// request made from inside the object's own construction (same thread) gets
// null instead of recursing. If construction throws, nothing is stored and the
// next request tries again.
template <typename Object>
class LazyInstance
{
public:
    template <typename Create>
    Object* get (Create&& create)
    {
        if (auto* existing = instance.load())
            return existing;

        const juce::ScopedLock lock (creationLock);

        if (auto* existing = instance.load())
            return existing;

        if (creating)
            return nullptr;

        creating = true;
        Object* created = nullptr;

        try
        {
            created = create();
        }
        catch (...)
        {
            creating = false;
            throw;
        }

        instance.exchange (created);
        creating = false;
        return created;
    }

    // Forgets the object, but only if it is still the stored one.
    void clearIfCurrent (Object* object) noexcept
    {
        instance.compare_exchange_strong (object, nullptr);
    }

    Object* peek() const noexcept { return instance.load(); }

private:
    std::atomic<Object*> instance { nullptr };
    juce::CriticalSection creationLock;
    bool creating = false; // guarded by creationLock
};
} // namespace zyo
