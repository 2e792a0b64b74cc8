#include <gtest/gtest.h>

#include "themes/ReloadThrottle.h"

using namespace zyo;

// The throttle against a clock the test moves: reloads counted per tick.
TEST (ReloadThrottle, RequestsMergeReloadsAreSpacedAndTheLastRequestIsServed)
{
    double now = 1000.0;
    ReloadThrottle throttle (250.0);
    throttle.setClock ([&now] { return now; });

    EXPECT_TRUE (throttle.isIdle());
    EXPECT_FALSE (throttle.startIfDue()) << "nothing asked for";

    // A first request starts at the next tick; a hundred more while it runs merge into one.
    throttle.request();
    EXPECT_TRUE (throttle.startIfDue());
    for (int i = 0; i < 100; ++i)
        throttle.request();
    EXPECT_FALSE (throttle.startIfDue()) << "one reload at a time";

    now += 40.0;
    throttle.finished();
    EXPECT_FALSE (throttle.isIdle()) << "a request came after the start: it is served";

    // Not before the gap has passed since the reload finished, however many ticks come.
    int starts = 0;
    for (int tick = 0; tick < 4; ++tick, now += 50.0)
        starts += throttle.startIfDue() ? 1 : 0;
    EXPECT_EQ (starts, 0);
    now = 1040.0 + 250.0;
    EXPECT_TRUE (throttle.startIfDue());
    throttle.finished();
    EXPECT_TRUE (throttle.isIdle());

    // A storm: one request per tick of 10 ms for 20 s gives at most one reload per 250 ms, and
    // a reload follows the last request.
    starts = 0;
    double lastRequest = 0.0, lastStart = 0.0;
    for (int tick = 0; tick < 2000; ++tick, now += 10.0)
    {
        throttle.request();
        lastRequest = now;
        if (throttle.startIfDue())
        {
            ++starts;
            lastStart = now;
            throttle.finished();
        }
    }
    EXPECT_LE (starts, 20000 / 250 + 1);
    EXPECT_GE (starts, 20000 / 260);
    while (! throttle.isIdle())
    {
        if (throttle.startIfDue())
        {
            lastStart = now;
            throttle.finished();
        }
        now += 10.0;
    }
    EXPECT_GE (lastStart, lastRequest);
}
