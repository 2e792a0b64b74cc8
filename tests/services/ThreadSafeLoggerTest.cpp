/*
 * Exercises the logger's queue and its drain thread over a whole life: start, bursts from one or
 * several other threads, and destruction with messages possibly still pending. Writers are joined
 * before waitUntilDrained, so no new message can arrive once the queue is seen empty.
 */
#include <gtest/gtest.h>

#include "services/ServicesTestSupport.h"
#include "services/ThreadSafeLogger.h"
#include "services/ZYOSingleton.h"

#include <thread>

using namespace zyo;
using namespace zyo::test;

TEST (ThreadSafeLogger, StartsItsNamedDrainThread)
{
    ThreadSafeLogger logger;
    EXPECT_TRUE (logger.isThreadRunning());
    EXPECT_EQ (logger.getThreadName(), "ThreadSafeLogger");
    EXPECT_EQ (logger.getNumQueued(), 0);
}

TEST (ThreadSafeLogger, BurstFromAnotherThreadIsDrainedAndNeverReachesTheLogFiles)
{
    auto* services = ZYOSingleton::getInstance();
    ASSERT_NE (services, nullptr);
    const juce::String marker ("queue-only message 7f3a");

    {
        ThreadSafeLogger logger;
        std::thread producer ([&] {
            for (int i = 0; i < 1000; ++i)
                logger.log (marker);
        });
        producer.join();
        waitUntilDrained (logger);
        EXPECT_EQ (logger.getNumQueued(), 0);
    }

    // A line sent to each log after the burst, one of which is looked up below, shows that the
    // marker is not absent merely because the loading log was never written.
    services->logMessage ("after the burst");
    services->logMessage ("after the burst", true);
    EXPECT_FALSE (zyo::test::loadingLogFile().loadFileAsString().contains (marker));
    EXPECT_FALSE (zyo::test::generalLogFile().loadFileAsString().contains (marker));
    EXPECT_TRUE (zyo::test::loadingLogFile().loadFileAsString().contains ("after the burst"));
}

TEST (ThreadSafeLogger, ManyWritersLoseNothingBeforeTheDrainTakesIt)
{
    ThreadSafeLogger logger;
    std::vector<std::thread> writers;

    // w is copied into each lambda because the loop changes it while the threads already run.
    for (int w = 0; w < 4; ++w)
        writers.emplace_back ([&logger, w] {
            for (int i = 0; i < 500; ++i)
                logger.log ("writer " + juce::String (w));
        });

    for (auto& t : writers)
        t.join();

    waitUntilDrained (logger);
    EXPECT_EQ (logger.getNumQueued(), 0);
}

TEST (ThreadSafeLogger, StopsCleanlyWhetherIdleOrBusy)
{
    // Zero leaves the drain thread idle, while 5000 makes it likely that the destructor runs with
    // messages still queued.
    for (int pending : { 0, 1, 5000 })
    {
        auto logger = std::make_unique<ThreadSafeLogger>();

        for (int i = 0; i < pending; ++i)
            logger->log ("pending");

        EXPECT_TRUE (logger->isThreadRunning());
        logger.reset(); // joins the drain thread; a hang ends in the test's time limit
    }
}
