#include <gtest/gtest.h>

#include "services/MessageThreadPickup.h"
#include "support/MessageLoop.h"

#include <atomic>
#include <memory>
#include <thread>

using namespace zyo;
using namespace zyo::test;

// A pickup that nothing triggers lets the shared timer rest, so an idle editor costs the process
// no wake-up every 15 ms. A trigger from another thread, which posts nothing and takes no lock,
// wakes it and is handed over; once things are quiet again the timer rests again.
TEST (MessageThreadPickup, RestsWhileNothingIsTriggeredAndATriggerFromAnotherThreadWakesIt)
{
    int handed = 0;
    MessageThreadPickup pickup ([&handed] { ++handed; });

    ASSERT_TRUE (pumpMessagesUntil ([] { return ! MessageThreadPickup::isTimerRunning(); }, 2000));
    pumpMessages (5 * MessageThreadPickup::kPeriodMs);
    EXPECT_FALSE (MessageThreadPickup::isTimerRunning());
    EXPECT_EQ (handed, 0);

    for (int round = 1; round <= 3; ++round)
    {
        std::thread ([&pickup] { pickup.trigger(); }).join();
        EXPECT_TRUE (pumpMessagesUntil ([&] { return handed == round; }, 2000)) << round;
        EXPECT_TRUE (pumpMessagesUntil ([] { return ! MessageThreadPickup::isTimerRunning(); }, 2000)) << round;
    }
}

// An owner made, triggered and destroyed on another thread while the message thread runs its
// rounds: with the pickup declared last, its destructor waits for a round that is calling it, and
// no round calls the owner once its other parts are gone.
TEST (MessageThreadPickup, AnOwnerDestroyedOnAnotherThreadIsNeverCalledAfterItsPartsAreGone)
{
    struct Part
    {
        ~Part() { alive.store (false); }
        std::atomic<bool> alive { true };
    };

    struct Owner
    {
        explicit Owner (std::atomic<int>& lateCalls) : late (lateCalls) {}
        std::atomic<int>& late;
        Part part;
        MessageThreadPickup pickup { [this] { if (! part.alive.load()) late.fetch_add (1); } };
    };

    std::atomic<int> lateCalls { 0 };
    std::atomic<bool> done { false };
    std::thread worker ([&]
    {
        for (int i = 0; i < 300; ++i)
        {
            auto owner = std::make_unique<Owner> (lateCalls);
            owner->pickup.trigger();
            std::this_thread::sleep_for (std::chrono::microseconds (200 * (i % 20)));
            owner.reset();
        }
        done = true;
    });

    while (! done.load())
        pumpMessages (1);
    worker.join();
    EXPECT_EQ (lateCalls.load(), 0);
}
