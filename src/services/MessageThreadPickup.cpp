#include "services/MessageThreadPickup.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <sys/eventfd.h>
#include <unistd.h>

namespace zyo
{
namespace
{
// Set by a trigger of a listed pickup, so an idle round costs one atomic exchange.
std::atomic<bool> anyTriggered { false };

// Set while the shared timer is stopped: the next trigger clears it and writes to wakeDescriptor.
// A trigger and the timer going to rest each store their own flag before reading the other's
// (all sequentially consistent), so at least one of them sees the other; the exchange on this
// flag then lets exactly one restart the timer.
std::atomic<bool> resting { false };

// The process's wake-up descriptor (an eventfd), made once by the first timer and never closed,
// so a trigger never writes to a descriptor that is gone.
std::atomic<int> wakeDescriptor { -1 };

// The thread last seen as the message thread; null when none is known.
std::atomic<juce::Thread::ThreadID> messageThreadId { nullptr };

void noteMessageThreadIfCurrent()
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        messageThreadId.store (juce::Thread::getCurrentThreadId(), std::memory_order_release);
}

// Guards the list for a pickup made or deleted off the message thread (a host that builds a
// processor elsewhere), and is held while a round calls the pickups, so a pickup destroyed on
// another thread meanwhile waits for the round. trigger() never takes it.
juce::CriticalSection& listLock()
{
    static juce::CriticalSection lock;
    return lock;
}
} // namespace

// The shared timer: exists while at least one pickup picks up, ticks while triggers come.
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

        if (juce::MessageManager::existsAndIsCurrentThread())
            deleteIfUnused();
        else if (isUnused())
            wake(); // the message thread deletes the timer at its next round
    }

    static bool isTicking()
    {
        const juce::ScopedLock lock (listLock());
        return instance != nullptr && instance->isTimerRunning();
    }

    // Any thread: a round is due. Restarts a resting timer.
    static void wake() noexcept
    {
        anyTriggered.store (true);
        if (resting.load() && resting.exchange (false))
        {
            const std::uint64_t one = 1;
            [[maybe_unused]] const auto written = ::write (wakeDescriptor.load (std::memory_order_relaxed), &one, sizeof (one));
        }
    }

private:
    MessageThreadPickupTimer()
    {
        if (wakeDescriptor.load() < 0)
            wakeDescriptor.store (::eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC));
        startTimer (MessageThreadPickup::kPeriodMs);
    }

    ~MessageThreadPickupTimer() override
    {
        stopTimer();
        if (watching)
            juce::LinuxEventLoop::unregisterFdCallback (wakeDescriptor.load());
        resting.store (false);
    }

    static bool isUnused()
    {
        return std::all_of (instance->pickups.begin(), instance->pickups.end(), [] (auto* p) { return p == nullptr; });
    }

    // Only the message thread deletes the timer, so a tick never meets a deleted one.
    static void deleteIfUnused()
    {
        if (instance != nullptr && ! instance->running && isUnused())
        {
            delete instance;
            instance = nullptr;
        }
    }

    // Message thread: from now on the loop wakes the timer when a trigger writes the descriptor.
    void watchWakeDescriptor()
    {
        const auto descriptor = wakeDescriptor.load();
        if (watching || descriptor < 0 || juce::MessageManager::getInstanceWithoutCreating() == nullptr)
            return;
        juce::LinuxEventLoop::registerFdCallback (descriptor, [] (int) { wokenUp(); });
        watching = true;
    }

    // The loop saw the descriptor written: restart the timer and hand over at once.
    static void wokenUp()
    {
        std::uint64_t count = 0;
        while (::read (wakeDescriptor.load(), &count, sizeof (count)) > 0)
        {
        }

        const juce::ScopedLock lock (listLock());
        if (instance == nullptr)
            return;
        if (! instance->isTimerRunning())
            instance->startTimer (MessageThreadPickup::kPeriodMs);
        instance->round();
    }

    void rest()
    {
        quietRounds = 0;
        stopTimer();
        resting.store (true);
        // A trigger that came before it could see the rest did not write: this round is its.
        if (anyTriggered.load() && resting.exchange (false))
            startTimer (MessageThreadPickup::kPeriodMs);
    }

    void timerCallback() override
    {
        const juce::ScopedLock lock (listLock());
        round();
    }

    // Message thread, under the list lock. May delete the timer.
    void round()
    {
        noteMessageThreadIfCurrent();
        watchWakeDescriptor();

        if (! anyTriggered.exchange (false))
        {
            if (++quietRounds >= MessageThreadPickup::kQuietRoundsBeforeRest && watching)
                rest();
            return;
        }
        quietRounds = 0;

        // Pickups added by a callback join the list and wait for the next round if triggered.
        running = true;
        const auto count = pickups.size();
        for (size_t i = 0; i < count && i < pickups.size(); ++i)
            if (auto* pickup = pickups[i]; pickup != nullptr && pickup->pending.exchange (false, std::memory_order_acq_rel))
                pickup->onPickup();
        running = false;

        pickups.erase (std::remove (pickups.begin(), pickups.end(), nullptr), pickups.end());
        deleteIfUnused();
    }

    static inline MessageThreadPickupTimer* instance = nullptr;
    std::vector<MessageThreadPickup*> pickups;
    bool running = false;
    // Message thread: whether the loop watches the wake-up descriptor for this timer.
    bool watching = false;
    int quietRounds = 0;
};

MessageThreadPickup::MessageThreadPickup (std::function<void()> callback, bool shouldPickUp)
    : onPickup (std::move (callback))
{
    noteMessageThreadIfCurrent();
    setPickingUp (shouldPickUp);
}

MessageThreadPickup::~MessageThreadPickup()
{
    setPickingUp (false);
}

void MessageThreadPickup::setPickingUp (bool shouldPickUp)
{
    if (shouldPickUp == pickingUp)
        return;

    pickingUp = shouldPickUp;
    if (! shouldPickUp)
    {
        listed.store (false);
        MessageThreadPickupTimer::remove (this);
        return;
    }

    MessageThreadPickupTimer::add (this);
    listed.store (true);
    // A trigger that found it not yet listed left only its own flag.
    if (pending.load())
        MessageThreadPickupTimer::wake();
}

bool MessageThreadPickup::isTimerRunning()
{
    return MessageThreadPickupTimer::isTicking();
}

bool MessageThreadPickup::isMessageThread() noexcept
{
    const auto current = juce::Thread::getCurrentThreadId();
    if (messageThreadId.load (std::memory_order_acquire) != current)
        return false;
    if (juce::MessageManager::existsAndIsCurrentThread())
        return true;

    // The message thread moved away from here: no thread is taken for it until a round runs.
    auto expected = current;
    messageThreadId.compare_exchange_strong (expected, nullptr);
    return false;
}

void MessageThreadPickup::trigger() noexcept
{
    pending.store (true);
    if (listed.load())
        MessageThreadPickupTimer::wake();
}

void MessageThreadPickup::handlePickupNowIfPending()
{
    if (pending.exchange (false, std::memory_order_acq_rel))
        onPickup();
}
} // namespace zyo
