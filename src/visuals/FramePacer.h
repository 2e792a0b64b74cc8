#pragma once

#include <juce_core/juce_core.h>

namespace zyo
{
// Frame pacing of the graphs: on each 33 ms tick a frame may be asked for while the time since the
// previous tick plus the smoothed cost of a request stays below the frame budget, so late ticks
// are skipped. Message thread.
class FramePacer
{
public:
    // Budget in milliseconds for a refresh rate: 1000 / (rate - 2) below 22, 1000 / 20 from 22 up.
    static double intervalForRate (int refreshRate) noexcept
    {
        const auto divisor = refreshRate < 22 ? refreshRate - 2 : 20;
        return 1000.0 / (double) juce::jmax (1, divisor);
    }

    explicit FramePacer (int refreshRate) : interval (intervalForRate (refreshRate)) {}

    // now() gives the high-resolution counter in milliseconds; request() asks for the frame.
    // Returns whether a frame was requested.
    template <typename Clock, typename Request>
    bool tick (Clock&& now, Request&& request)
    {
        const auto start = now();
        const auto due = start - lastTick + smoothedCost < interval;
        if (due)
        {
            request();
            smoothedCost = 0.98 * smoothedCost + 0.02 * (now() - start);
        }
        lastTick = start;
        return due;
    }

    double getInterval() const noexcept { return interval; }
    double getSmoothedCost() const noexcept { return smoothedCost; }

private:
    double smoothedCost = 0.0;
    double lastTick = 0.0;
    double interval;
};
} // namespace zyo
