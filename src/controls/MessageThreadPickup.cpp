#include "controls/MessageThreadPickup.h"

#include <algorithm>
#include <vector>

namespace zyo
{
namespace
{
// Set by any trigger, so an idle tick costs one atomic exchange.
std::atomic<bool> anyTriggered { false };
} // namespace

// The shared timer: exists while at least one pickup does (message thread only).
class MessageThreadPickupTimer : private juce::Timer
{
public:
    static void add (MessageThreadPickup* pickup)
    {
        if (instance == nullptr)
            instance = new MessageThreadPickupTimer();
        instance->pickups.push_back (pickup);
    }

    static void remove (MessageThreadPickup* pickup)
    {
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

    static void deleteIfUnused()
    {
        if (instance != nullptr && ! instance->running
            && std::all_of (instance->pickups.begin(), instance->pickups.end(), [] (auto* p) { return p == nullptr; }))
        {
            delete instance;
            instance = nullptr;
        }
    }

    void timerCallback() override
    {
        if (! anyTriggered.exchange (false, std::memory_order_acq_rel))
            return;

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

MessageThreadPickup::MessageThreadPickup()
{
    MessageThreadPickupTimer::add (this);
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
