#pragma once

namespace zyo
{
// Decides when an OpenGL view should give up on its context and draw in software: the view has
// been showing for a while and its context has still not come up (no GL driver, no matching
// visual, a refused context). Message thread.
class ContextWatchdog
{
public:
    static constexpr double kGraceMs = 3000.0;

    // Called on every tick; true exactly once, when the view should fall back.
    bool contextHasFailed (bool viewShowing, bool contextCreated, double nowMs) noexcept
    {
        if (gaveUp)
            return false;

        if (! viewShowing || contextCreated)
        {
            waitingSince = -1.0;
            return false;
        }

        if (waitingSince < 0.0)
            waitingSince = nowMs;

        gaveUp = nowMs - waitingSince >= kGraceMs;
        return gaveUp;
    }

private:
    double waitingSince = -1.0;
    bool gaveUp = false;
};
} // namespace zyo
