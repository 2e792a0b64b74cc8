#pragma once

#include <algorithm>
#include <cmath>

#include "dsp/filters/WestCoastMaps.h"

namespace zyo
{
// Key-strike envelope of the low-pass gate: rises to its target at the vactrol's attack rate,
// then falls at its release rate, or holds until released ("Hold").
class WestCoastStrike
{
public:
    enum Stage
    {
        attack = 0,
        releasing = 1,
        holding = 2
    };

    void setTimes (double attackTime, double releaseTime, double sampleRate) noexcept
    {
        attackCoef = 1.0 - std::exp (-1.0 / (sampleRate * attackTime));
        releaseCoef = std::exp (-1.0 / (sampleRate * releaseTime));
    }

    void reset() noexcept
    {
        value = 0.0;
        stage = releasing;
    }

    void strike (double level, bool shouldHold) noexcept
    {
        target = std::clamp (level, 0.0, 1.0);
        stage = attack;
        hold = shouldHold;
    }

    void release() noexcept
    {
        if (stage == attack || stage == holding)
            stage = releasing;
    }

    double next() noexcept
    {
        constexpr double kPeak = 0.99;
        constexpr double kFloor = 0.001;
        if (stage == attack)
        {
            value += (target - value) * attackCoef;
            if (value >= kPeak * target)
                stage = hold ? holding : releasing;
        }
        else if (stage == releasing)
        {
            value = value <= kFloor ? 0.0 : value * releaseCoef;
        }
        return value;
    }

    double getTarget() const noexcept { return target; }
    double getValue() const noexcept { return value; }
    int getStage() const noexcept { return stage; }

private:
    double target = 0.0;
    double value = 0.0;
    int stage = releasing;
    bool hold = false;
    double attackCoef = 0.0;
    double releaseCoef = 0.0;
};

// The gate stage: the vactrol's light opens an amplifier ("Gate"), a low-pass whose cutoff spans
// a number of octaves above the profile's base ("Filter"), or both ("Combo"). The low-pass is a
// trapezoidal one-pole or a two-pole state-variable filter; both keep their memories when the
// pole count switches.
class WestCoastLowPassGate
{
public:
    enum Mode
    {
        gate = 0,
        filter = 1,
        combo = 2
    };

    static constexpr double kDamping = WestCoastMaps::kDamping;
    static constexpr double kMinCutoff = 10.0;
    static constexpr double kPi = 3.141592653589793;

    void prepare (double rate) noexcept
    {
        sampleRate = std::max (rate, 1.0);
        maxCutoff = std::min (0.225 * sampleRate, 30000.0);
        log2Rate = (float) std::log2 (sampleRate);
        log2MinCutoff = (float) std::log2 (kMinCutoff);
        log2MaxCutoff = (float) std::log2 (maxCutoff);
        lastBaseCutoff = -1.0;
        reset();
    }

    void reset() noexcept { z = s1 = s2 = 0.0; }

    void setMode (int newMode, bool usesTwoPoles) noexcept
    {
        mode = (newMode == gate || newMode == filter) ? newMode : combo;
        twoPole = usesTwoPoles;
    }

    static double cutoffFor (double light, double baseCutoff, double span, double maxCutoff) noexcept
    {
        return std::max (std::min (baseCutoff * std::exp2 (light * span), maxCutoff), kMinCutoff);
    }

    double process (double in, double light, double baseCutoff, double span) noexcept
    {
        if (mode == gate)
            return light * in;

        // The cutoff moves with the light on most samples: map it in the octave domain through
        // the table, clamped the same way as cutoffFor.
        if (baseCutoff != lastBaseCutoff)
        {
            lastBaseCutoff = baseCutoff;
            log2BaseCutoff = (float) std::log2 (baseCutoff);
        }
        const float octave = std::max (std::min (log2BaseCutoff + (float) (light * span), log2MaxCutoff), log2MinCutoff);
        const auto c = WestCoastMaps::gate (octave - log2Rate);
        const double g = c.g;

        double y;
        if (twoPole)
        {
            const double h = (in - (g + kDamping) * s1 - s2) * (double) c.twoPoleScale;
            const double band = g * h + s1;
            const double low = g * band + s2;
            s1 = 2.0 * band - s1;
            s2 = 2.0 * low - s2;
            y = low;
        }
        else
        {
            const double w = (in - z) * (double) c.onePoleGain;
            y = w + z;
            z = y + w;
        }
        return mode == filter ? y : light * y;
    }

    int getMode() const noexcept { return mode; }
    bool isTwoPole() const noexcept { return twoPole; }
    double getMaxCutoff() const noexcept { return maxCutoff; }
    double getSampleRate() const noexcept { return sampleRate; }

private:
    int mode = combo;
    bool twoPole = true;
    double sampleRate = 44100.0;
    double maxCutoff = 9922.5;
    double z = 0.0, s1 = 0.0, s2 = 0.0;
    double lastBaseCutoff = -1.0;
    float log2BaseCutoff = 0.0f, log2Rate = 0.0f, log2MinCutoff = 0.0f, log2MaxCutoff = 0.0f;
};
} // namespace zyo
