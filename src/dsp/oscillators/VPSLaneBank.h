#pragma once

#include <array>
#include <cstddef>

namespace zyo
{
// The seven unison lanes of the vector-phase-shaping oscillator, held as eight-wide arrays (the
// eighth element has zero gain) so one loop serves every lane. Each lane bends its linear phase
// through the inflection point (d, v) and reads a cosine of the bent phase.
class VPSLaneBank
{
public:
    static constexpr int kNumLanes = 7;
    static constexpr int kWidth = 8;
    static constexpr int kCentreLane = 3;
    static constexpr int kNumSubModes = 9;
    static constexpr float kMinD = 1.0e-7f;

    using Lanes = std::array<float, kWidth>;

    struct Stereo
    {
        float left = 0.0f;
        float right = 0.0f;
    };

    static const Lanes laneDetune;

    VPSLaneBank();

    // Spread curve: 0 at 0, 1 at 1, a fitted polynomial between, clamped to 0..1.
    static float detuneForSpread (float spread) noexcept;
    // Centre/side gains from mix and width into lanes 0..6 of both channels.
    static void gainsFor (float mix, float size, Lanes& left, Lanes& right) noexcept;
    // Octave factor of every lane for a sub mode; an unknown mode leaves all lanes at 1.
    static void multipliersFor (int subMode, Lanes& multipliers) noexcept;
    // Bent phase for slope w at phase p with inflection position d (without its integer part).
    static float shape (float w, float p, float d) noexcept { return shape (w, p, d, 1.0f / d, 1.0f / (1.0f - d)); }
    // The same with the two reciprocals worked out once per sample for all lanes.
    static float shape (float w, float p, float d, float invD, float invOneMinusD) noexcept;

    void setGains (float mix, float size) noexcept { gainsFor (mix, size, leftGains, rightGains); }
    void setSubMode (int subMode) noexcept { multipliersFor (subMode, multipliers); }

    // Advances every lane and returns the summed stereo pair (before any DC blocking).
    Stereo render (float frequencyHz, float detune, float d, float v, bool antiAliased, float sampleRate) noexcept;
    // The same through the portable loop, whatever the processor offers.
    Stereo renderPortable (float frequencyHz, float detune, float d, float v, bool antiAliased, float sampleRate) noexcept;
    // Advances the lane phases by numSamples steps (advancePhase) without the sub-mode multipliers
    // and without output.
    void advance (float frequencyHz, float detune, float sampleRate, int numSamples = 1) noexcept;

    void resetPhases() noexcept;
    void setPhase (int lane, float phase) noexcept { phases[(std::size_t) lane] = phase; }
    float getPhase (int lane) const noexcept { return phases[(std::size_t) lane]; }
    const Lanes& getLeftGains() const noexcept { return leftGains; }
    const Lanes& getRightGains() const noexcept { return rightGains; }
    const Lanes& getMultipliers() const noexcept { return multipliers; }

private:
    Lanes phases {};
    Lanes multipliers {};
    Lanes leftGains {};
    Lanes rightGains {};
};
} // namespace zyo
