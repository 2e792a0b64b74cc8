#include "services/MessageThreadPickup.h"

#include <algorithm>
#include <vector>

namespace zyo
{
namespace
{
// Set by any trigger, so an idle tick costs one atomic exchange.
std::atomic<bool> anyTriggered { false };

// The message thread's id, once seen.
std::atomic<juce::Thread::ThreadID> messageThreadId { nullptr };

void noteMessageThreadIfCurrent()
{
    if (messageThreadId.load (std::memory_order_acquire) == nullptr && juce::MessageManager::existsAndIsCurrentThread())
        messageThreadId.store (juce::Thread::getCurrentThreadId(), std::memory_order_release);
}

// Guards the list for a pickup made or deleted off the message thread (a host that builds a
// processor elsewhere). trigger() never takes it.
juce::CriticalSection& listLock()
{
    static juce::CriticalSection lock;
    return lock;
}
} // namespace

// The shared timer: exists while at least one pickup does.
class MessageThreadPickupTimer : private juce::Timer
{
public:
    static void add (MessageThreadPickup* pickup)
    {
        const juce::ScopedLock lock (listLock());
        if (instance == nullptr)
            instance = new MessageThreadPickupTimer();
        instance->pickups.push_back (pickup);
    }

    static bool exists()
    {
        const juce::ScopedLock lock (listLock());
        return instance != nullptr;
    }

    static void remove (MessageThreadPickup* pickup)
    {
        const juce::ScopedLock lock (listLock());
        if (instance == nullptr)
            return;

        auto& list = instance->pickups;
        const auto found = std::find (list.begin(), list.end(), pickup);
        if (found == list.end())
            return;

        // A pickup deleted by another one's callback: its place is emptied, and the list is
        // tidied once the round is over.
        if (instance->running)
            *found = nullptr;
        else
            list.erase (found);

        deleteIfUnused();
    }

private:
    MessageThreadPickupTimer() { startTimer (MessageThreadPickup::kPeriodMs); }
    ~MessageThreadPickupTimer() override { stopTimer(); }

    // Only the message thread deletes the timer, so a tick never meets a deleted one; elsewhere
    // an empty timer stays and idles.
    static void deleteIfUnused()
    {
        if (instance != nullptr && ! instance->running && juce::MessageManager::existsAndIsCurrentThread()
            && std::all_of (instance->pickups.begin(), instance->pickups.end(), [] (auto* p) { return p == nullptr; }))
        {
            delete instance;
            instance = nullptr;
        }
    }

    void timerCallback() override
    {
        noteMessageThreadIfCurrent();
        if (! anyTriggered.exchange (false, std::memory_order_acq_rel))
            return;

        const juce::ScopedLock lock (listLock());
        // Pickups added by a callback join the list and wait for the next round if triggered.
        running = true;
        const auto count = pickups.size();
        for (size_t i = 0; i < count && i < pickups.size(); ++i)
            if (auto* pickup = pickups[i]; pickup != nullptr && pickup->pending.exchange (false, std::memory_order_acq_rel))
                pickup->handlePickup();
        running = false;

        pickups.erase (std::remove (pickups.begin(), pickups.end(), nullptr), pickups.end());
        deleteIfUnused();
    }

    static inline MessageThreadPickupTimer* instance = nullptr;
    std::vector<MessageThreadPickup*> pickups;
    bool running = false;
};

MessageThreadPickup::MessageThreadPickup (bool shouldPickUp)
{
    noteMessageThreadIfCurrent();
    setPickingUp (shouldPickUp);
}

void MessageThreadPickup::setPickingUp (bool shouldPickUp)
{
    if (shouldPickUp == pickingUp)
        return;

    pickingUp = shouldPickUp;
    if (! shouldPickUp)
    {
        MessageThreadPickupTimer::remove (this);
        return;
    }

    MessageThreadPickupTimer::add (this);
    if (isPickupPending())
        anyTriggered.store (true, std::memory_order_release);
}

bool MessageThreadPickup::isTimerRunning()
{
    return MessageThreadPickupTimer::exists();
}

bool MessageThreadPickup::isMessageThread() noexcept
{
    if (const auto id = messageThreadId.load (std::memory_order_acquire); id != nullptr)
        return id == juce::Thread::getCurrentThreadId();
    return juce::MessageManager::existsAndIsCurrentThread();
}

MessageThreadPickup::~MessageThreadPickup()
{
    MessageThreadPickupTimer::remove (this);
}

void MessageThreadPickup::trigger() noexcept
{
    pending.store (true, std::memory_order_release);
    anyTriggered.store (true, std::memory_order_release);
}

void MessageThreadPickup::handlePickupNowIfPending()
{
    if (pending.exchange (false, std::memory_order_acq_rel))
        handlePickup();
}
} // namespace zyo
