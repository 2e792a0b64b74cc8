#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

namespace zyo
{
// Hands "something changed" from any thread to the message thread. trigger() never allocates,
// locks or posts a message, so the audio thread may call it (a host automates parameters from
// there, and parameter listeners run on its thread). It stands in for juce::AsyncUpdater, whose
// trigger posts a message (a lock and, at times, an allocation) from the calling thread.
//
// One timer of the message thread, shared by every pickup of the process, runs onPickup of each
// triggered one every kPeriodMs, but only while something was triggered lately: after
// kQuietRoundsBeforeRest rounds that found nothing it stops, so an open editor that nothing
// changes costs no wake-up at all. The first trigger after a rest wakes the message thread
// through an event descriptor that its loop watches: one write() (a system call, no lock, no
// allocation), made only by that first trigger.
//
// The owner declares its pickup after everything onPickup uses, so the pickup goes first when the
// owner is destroyed: once its destructor has returned, no round calls it, not even one running
// on the message thread while another thread destroys the owner.
class MessageThreadPickup
{
public:
    static constexpr int kPeriodMs = 15;
    static constexpr int kQuietRoundsBeforeRest = 4;

    // Normally on the message thread (any thread is safe). One made not picking up keeps no
    // timer until setPickingUp (true).
    explicit MessageThreadPickup (std::function<void()> onPickup, bool pickingUp = true);
    ~MessageThreadPickup();

    // Any thread.
    void trigger() noexcept;
    void cancelPickup() noexcept { pending.store (false, std::memory_order_relaxed); }
    bool isPickupPending() const noexcept { return pending.load (std::memory_order_acquire); }

    // Message thread: runs a pending pickup at once, for a caller that needs it done now.
    void handlePickupNowIfPending();

    // Message thread. For a pickup with no one to hand over to for a while (a processor without
    // an editor): a trigger meanwhile waits and is handed over once it picks up again.
    void setPickingUp (bool shouldPickUp);

    // Any thread: whether the caller is the message thread. A thread other than the one last
    // seen as the message thread gets its answer from one atomic load and no lock. The framework
    // may move the message thread (its Linux VST3 wrapper hands it between a thread of its own and
    // the host's): the thread last seen confirms with the framework, and a thread the message
    // thread moved to is recognised from its first round on. Until then it is told no, which only
    // defers what it hands over to that round.
    static bool isMessageThread() noexcept;

    // Message thread: whether the shared timer is ticking (something was triggered lately).
    static bool isTimerRunning();

private:
    friend class MessageThreadPickupTimer;
    std::function<void()> onPickup;
    std::atomic<bool> pending { false };
    // Whether the pickup is on the shared timer's list, for trigger() to read.
    std::atomic<bool> listed { false };
    bool pickingUp = false;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadPickup)
};
} // namespace zyo
