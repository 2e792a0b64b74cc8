#include <gtest/gtest.h>

#include "visuals/ContextWatchdog.h"
#include "visuals/FramePacer.h"

#include <vector>

namespace zyo
{
namespace
{
TEST (FramePacer, IntervalFollowsTheRefreshRate)
{
    const std::pair<int, double> cases[] = { { 20, 1000.0 / 18 }, { 5, 1000.0 / 3 }, { 21, 1000.0 / 19 },
                                             { 22, 50.0 },        { 30, 50.0 },      { 240, 50.0 } };
    for (auto [rate, expected] : cases)
        EXPECT_NEAR (FramePacer::intervalForRate (rate), expected, 1e-9) << rate;
}

// Ticks at the given times (ms); each request costs `cost` ms. Returns which ticks asked for a frame.
std::vector<bool> run (FramePacer& pacer, const std::vector<double>& tickTimes, double cost)
{
    std::vector<bool> requested;
    for (auto t : tickTimes)
    {
        int calls = 0;
        bool afterRequest = false;
        auto clock = [&] { return afterRequest ? t + cost : t; };
        requested.push_back (pacer.tick (clock, [&] { ++calls; afterRequest = true; }));
        EXPECT_EQ (calls, requested.back() ? 1 : 0);
    }
    return requested;
}

TEST (FramePacer, RequestsOnTimelyTicksAndSkipsLateOnes)
{
    FramePacer pacer (20);  // 55.6 ms budget
    // The first tick measures from 0 and is late; 33 ms spacing is on time; a tick 60 ms after
    // the previous one is skipped, and the next timely one requests again.
    const auto requested = run (pacer, { 1000.0, 1033.0, 1066.0, 1126.0, 1159.0 }, 0.0);
    EXPECT_EQ (requested, (std::vector<bool> { false, true, true, false, true }));
}

TEST (FramePacer, SmoothedCostNarrowsTheBudget)
{
    FramePacer pacer (30);  // 50 ms budget
    std::vector<double> times;
    for (int i = 0; i < 400; ++i)
        times.push_back (1000.0 + 45.0 * i);

    // Requests that cost 10 ms each: the smoothed cost climbs towards 10, and once spacing plus
    // cost reaches 50 ms the ticks stop requesting.
    const auto requested = run (pacer, times, 10.0);
    EXPECT_TRUE (requested[1]);
    EXPECT_GT (pacer.getSmoothedCost(), 4.9);
    EXPECT_FALSE (requested.back());
    EXPECT_NEAR (pacer.getSmoothedCost(), 5.0, 0.2);  // settles where 45 + cost meets the budget
}

TEST (ContextWatchdog, GivesUpOnlyAfterShowingWithoutAContextForTheGracePeriod)
{
    struct Step
    {
        bool showing;
        bool created;
        double time;
        bool expectFailure;
    };
    const auto grace = ContextWatchdog::kGraceMs;
    const Step steps[] = {
        { false, false, 0.0, false },          // hidden: nothing to wait for
        { true, false, 100.0, false },         // starts waiting
        { true, false, 100.0 + grace - 1.0, false },
        { false, false, 200.0 + grace, false },  // hidden again: the wait starts over
        { true, false, 300.0 + grace, false },
        { true, true, 300.0 + 2 * grace, false },  // the context came up
        { true, false, 400.0 + 2 * grace, false },
        { true, false, 400.0 + 3 * grace, true },  // showing, no context for the whole period
        { true, false, 400.0 + 5 * grace, false }, // reported once
    };

    ContextWatchdog watchdog;
    for (const auto& s : steps)
        EXPECT_EQ (watchdog.contextHasFailed (s.showing, s.created, s.time), s.expectFailure) << s.time;
}
} // namespace
} // namespace zyo
