/*
 * Runs two bursts of log calls on a separate thread and checks that the allocation counter stays
 * at zero there, with a full drain after each burst.
 */
#include <gtest/gtest.h>

#include "services/ServicesTestSupport.h"
#include "services/ThreadSafeLogger.h"
#include "services/ZYOSingleton.h"
#include "support/AllocationCounter.h"

#include <thread>

using namespace zyo;
using namespace zyo::test;

TEST (ThreadSafeLogger, LoggingDoesNotAllocateOnTheCallingThread)
{
    ThreadSafeLogger logger;
    const juce::String message ("voice 3 stolen");

    // Two batches: the second one checks that the drain left storage behind.
    for (int batch = 0; batch < 2; ++batch)
    {
        std::size_t allocations = 0;
        std::thread audioThread ([&] {
            zyo::test::ScopedAllocationCount count;

            for (int i = 0; i < ThreadSafeLogger::kReservedMessages / 2; ++i)
                logger.log (message);

            // Read on the logging thread because the counter is thread-local; the join then makes
            // the value visible outside.
            allocations = count.getCount();
        });
        audioThread.join();

        EXPECT_EQ (allocations, 0u) << "batch " << batch;
        waitUntilDrained (logger);
    }
}
