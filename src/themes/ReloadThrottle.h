#pragma once

#include <functional>

namespace zyo
{
// Spaces out the reloads that file changes ask for. Requests that arrive while a reload is
// waiting or running merge into one; a reload starts no sooner than an interval after the
// previous one finished, so a stream of saves leaves the message thread free in between; and a
// request made after a reload started always gets a reload of its own, so the last save is the
// one that is read. Message thread only.
class ReloadThrottle
{
public:
    // Milliseconds on any steady scale.
    using Clock = std::function<double()>;

    explicit ReloadThrottle (double minimumGapMilliseconds);

    // Replaces the clock (the default is the system's high-resolution millisecond counter).
    void setClock (Clock newClock);

    void request() noexcept { pending = true; }

    // True when a reload should start now; it then counts as running until finished().
    bool startIfDue();
    void finished();

    bool isIdle() const noexcept { return ! pending && ! running; }

private:
    Clock clock;
    const double minimumGap;
    double lastFinish = 0.0;
    bool hasFinished = false;
    bool pending = false;
    bool running = false;
};

} // namespace zyo
