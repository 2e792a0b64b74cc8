#pragma once

#include <juce_events/juce_events.h>

#include <atomic>

namespace zyo
{
// Hands "something changed" from any thread to the message thread. trigger() only sets two
// flags: it never allocates, locks or posts, so the audio thread may call it (a host automates
// parameters from there, and parameter listeners run on its thread). One timer of the message
// thread, shared by every pickup of the process, runs handlePickup() of each triggered one.
// It stands in for juce::AsyncUpdater, whose trigger posts a message (a lock and, at times, an
// allocation) from the calling thread.
class MessageThreadPickup
{
public:
    static constexpr int kPeriodMs = 15;

    // Normally on the message thread (any thread is safe). One made not picking up keeps no timer
    // running until setPickingUp (true).
    explicit MessageThreadPickup (bool pickingUp = true);
    virtual ~MessageThreadPickup();

    // Any thread.
    void trigger() noexcept;
    void cancelPickup() noexcept { pending.store (false, std::memory_order_relaxed); }
    bool isPickupPending() const noexcept { return pending.load (std::memory_order_acquire); }

    // Message thread: runs a pending pickup at once, for a caller that needs it done now.
    void handlePickupNowIfPending();

    // Any thread, without a lock: whether the caller is the message thread. (The framework's own
    // test locks a mutex that the message thread takes too.) The answer is known once a pickup
    // has been made or has run on the message thread; until then the framework is asked.
    static bool isMessageThread() noexcept;

    // Whether the shared timer exists: while any pickup is picking up. Message thread.
    static bool isTimerRunning();

protected:
    // Message thread.
    virtual void handlePickup() = 0;

    // Message thread. For a pickup with no one to hand over to for a while (a processor without
    // an editor): off, it keeps the process from waking every kPeriodMs; a trigger meanwhile
    // waits and is handed over once it is on again.
    void setPickingUp (bool shouldPickUp);

private:
    friend class MessageThreadPickupTimer;
    std::atomic<bool> pending { false };
    bool pickingUp = false;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadPickup)
};
} // namespace zyo
