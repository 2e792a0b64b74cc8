#pragma once

#include <algorithm>
#include <array>
#include <cmath>

#include "dsp/filters/WestCoastMaps.h"

namespace zyo
{
// Response of one vactrol part: lamp times, the gate filter's base cutoff, and the non-linear
// terms (faster attack when driven hard, slower release after long bright passages, a short
// transient on a strike).
struct VactrolProfile
{
    const char* name;
    double attackTime;
    double releaseTime;
    double baseCutoff;
    double attackBoost;
    double memoryWeight;
    double transientAmount;
};

inline constexpr int kNumVactrolProfiles = 5;
inline constexpr int kDefaultVactrolProfile = 1;

inline constexpr std::array<VactrolProfile, kNumVactrolProfiles> kVactrolProfiles { {
    { "NSL-32SR3 Plucky", 0.005, 0.05, 500.0, 4.0, 0.5, 0.15 },
    { "VTL5C3 Classic", 0.015, 0.12, 300.0, 6.0, 0.6, 0.2 },
    { "NSL-32SR2 Snappy", 0.01, 0.08, 800.0, 5.0, 0.5, 0.15 },
    { "VTL5C4 Creamy", 0.02, 0.3, 150.0, 7.0, 0.8, 0.25 },
    { "VTL5C3/2 Deep", 0.025, 0.25, 100.0, 6.5, 0.7, 0.2 },
} };

// The light of a vactrol: a lamp state that chases the drive level with profile-dependent
// attack and release, shaped by a Gompertz curve for the part's non-linear response.
class WestCoastVactrol
{
public:
    WestCoastVactrol() { setProfileValues (kVactrolProfiles[(size_t) kDefaultVactrolProfile]); }

    // Rate-dependent coefficients from the loaded times; clears the state.
    void prepare (double rate) noexcept
    {
        sampleRate = std::max (rate, 1.0);
        computeCoefficients();
        reset();
    }

    void reset() noexcept { state = previousState = memory = transient = 0.0; }

    void loadProfile (int index) noexcept
    {
        profileIndex = std::clamp (index, 0, kNumVactrolProfiles - 1);
        setProfileValues (kVactrolProfiles[(size_t) profileIndex]);
        computeCoefficients();
    }

    // A strike adds a decaying transient to the light.
    void kick (double amount) noexcept { transient = amount; }

    // One sample towards drive level v (0..1); returns the light (0..1).
    double process (double v) noexcept
    {
        const bool nonLinear = attackBoost > 0.0 || memoryWeight > 0.0;
        double coef;
        if (nonLinear)
        {
            constexpr double kMemoryThreshold = 0.1;
            if (state > kMemoryThreshold)
                memory += state * memoryChargeCoef * (1.0 - memory);
            else
                memory *= memoryDecayCoef;
            memory = std::clamp (memory, 0.0, 1.0);
            coef = v > state ? std::min ((1.0 + attackBoost * v) * attackCoef, 0.5)
                             : releaseCoef / (1.0 + memory * memoryWeight);
        }
        else
        {
            coef = v > state ? attackCoef : releaseCoef;
        }
        state = std::clamp (state + (v - state) * coef, 0.0, 1.0);

        double out = state;
        if (transientAmount > 0.0)
        {
            const double rise = state - previousState;
            if (rise > 0.0)
                out += 3.0 * transientAmount * rise;
            constexpr double kTransientFloor = 0.0001;
            if (transient > kTransientFloor)
            {
                out += transient * transientAmount;
                transient *= transientDecayCoef;
            }
        }
        previousState = state;

        if (nonLinear)
            out = WestCoastMaps::curve ((float) out);
        return std::clamp (out, 0.0, 1.0);
    }

    int getProfileIndex() const noexcept { return profileIndex; }
    double getAttackTime() const noexcept { return attackTime; }
    double getReleaseTime() const noexcept { return releaseTime; }
    double getBaseCutoff() const noexcept { return baseCutoff; }
    double getState() const noexcept { return state; }
    double getMemory() const noexcept { return memory; }

private:
    void setProfileValues (const VactrolProfile& p) noexcept
    {
        attackTime = p.attackTime;
        releaseTime = p.releaseTime;
        baseCutoff = p.baseCutoff;
        attackBoost = p.attackBoost;
        memoryWeight = p.memoryWeight;
        transientAmount = p.transientAmount;
    }

    void computeCoefficients() noexcept
    {
        attackCoef = 1.0 - std::exp (-1.0 / (sampleRate * attackTime));
        releaseCoef = 1.0 - std::exp (-1.0 / (sampleRate * releaseTime));
        memoryChargeCoef = 1.0 - std::exp (-50.0 / sampleRate);
        memoryDecayCoef = std::exp (-2.0 / sampleRate);
        transientDecayCoef = std::exp (-8.333333333333334 / sampleRate);
    }

    double sampleRate = 44100.0;
    int profileIndex = kDefaultVactrolProfile;
    double attackTime = 0.0, releaseTime = 0.0, baseCutoff = 0.0;
    double attackBoost = 0.0, memoryWeight = 0.0, transientAmount = 0.0;
    double attackCoef = 0.0, releaseCoef = 0.0;
    double memoryChargeCoef = 0.0, memoryDecayCoef = 0.0, transientDecayCoef = 0.0;
    double state = 0.0, previousState = 0.0, memory = 0.0, transient = 0.0;
};
} // namespace zyo
