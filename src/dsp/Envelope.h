/*
 * Produces one envelope value per getNextSample call by stepping a small stage machine. noteOn and
 * noteOff set up a ramp from the present output, and advanceRamp moves it on with one
 * multiplication per sample until it reaches its target and picks the next stage. Each ramp is
 * offsets[stage] plus a curve running from 0 to scales[stage], so these arrays link one stage to
 * the next. prepare should come before the first sample, since coefficients, hold length and
 * sustain smoothing depend on the sample rate.
 */
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "common/DspMath.h"

#include <cmath>
#include <functional>

namespace zyo
{
// The values index the coefficient, scale and offset arrays, and advanceRamp moves on with stage +
// 1, so the order matters.
enum eEnvStage
{
    stageAttack = 0,
    stageHold = 1,
    stageDecay = 2,
    stageSustain = 3,
    stageRelease = 4,
    stageIdle = 5
};

// Exponential attack / hold / decay / sustain / release envelope. Every ramp is the same curve family,
// shaped by one curve value, and reaches its end exactly after the stage time. Computes in CalcType,
// returns OutType.
template <typename OutType, typename CalcType>
class Envelope
{
public:
    explicit Envelope (bool hasOwnRelease) : releaseFollowsDecay (! hasOwnRelease) {}

    void prepare (double newSampleRate)
    {
        sampleRate = newSampleRate;
        // Sustain changes glide over 3 ms, 132 steps at 44100 Hz; reset also jumps to the current
        // target.
        sustain.reset ((int) std::floor (kSustainRampSeconds * newSampleRate));
        holdSamples = (int) (newSampleRate * holdTime);
        recomputeCoefficients();
    }

    void setAttackTime (CalcType seconds)
    {
        attackTime = seconds;
        // progress stays as it is, so a running attack carries on from the same point at the new
        // speed.
        coefficients[stageAttack] = coefficientFor (attackTime);
    }

    void setDecayTime (CalcType seconds)
    {
        decayTime = seconds;
        coefficients[stageDecay] = coefficientFor (decayTime);
        if (releaseFollowsDecay)
            coefficients[stageRelease] = coefficients[stageDecay];
    }

    void setReleaseTime (CalcType seconds)
    {
        releaseTime = seconds;
        if (! releaseFollowsDecay)
            coefficients[stageRelease] = coefficientFor (releaseTime);
    }

    void setHoldTime (CalcType seconds)
    {
        holdTime = seconds;
        holdSamples = (int) (sampleRate * juce::jmax ((CalcType) 0, seconds));
    }

    // Takes effect at the next setSustain call; the present target is not converted.
    void setSustainInDecibels (bool shouldUseDecibels) noexcept { sustainInDecibels = shouldUseDecibels; }

    void setSustain (CalcType x)
    {
        if (! std::isfinite (x))
            x = 0;

        sustainParameter = x;

        if (sustainInDecibels)
        {
            // Maps 0..1 onto -100..0 dB, so 0.5 means -50 dB; 0 lands on the limit and becomes
            // exactly zero.
            const auto db = (CalcType) 100 * x - (CalcType) 100;
            x = db > (CalcType) -100 ? std::pow ((CalcType) 2, db * (CalcType) kLog2TenOver20Double) : (CalcType) 0;
        }

        if (nearlyEqual (x, sustain.getTargetValue()))
            return;

        sustain.setTargetValue (x);
    }

    void setCurve (CalcType c)
    {
        shape = shapeFor (c);
        recomputeCoefficients();
        curve = c;
    }

    void noteOn()
    {
        refreshCurve();
        stage = reportedStage = stageAttack;
        // Starting from the present output avoids a jump on a retrigger: at 0.4 the ramp covers
        // the remaining 0.6.
        offsets[stageAttack] = output;
        scales[stageAttack] = (CalcType) 1 - output;
        progress = 1;
        holdCounter = 0;
    }

    void noteOff()
    {
        refreshCurve();
        stage = reportedStage = stageRelease;
        progress = 1;
        offsets[stageRelease] = output;
        scales[stageRelease] = -output;
    }

    // Silent and idle at once, without a stage-change report (a hard restart of the owner).
    void resetToIdle() noexcept
    {
        stage = reportedStage = stageIdle;
        output = 0;
        progress = 1;
        holdCounter = 0;
    }

    OutType getNextSample()
    {
        const auto value = sustain.getNextValue();
        const auto level = value >= (CalcType) 0.5 ? value + (CalcType) 0.001 : value;
        // Refreshed on every sample, before the ramp uses them, so a decay heads for the sustain
        // level even while that is moving.
        offsets[stageSustain] = level;
        scales[stageDecay] = level - (CalcType) 1;

        switch (stage)
        {
            case stageHold:
                output = offsets[stageHold];
                if ((unsigned int) ++holdCounter >= (unsigned int) holdSamples)
                {
                    refreshCurve();
                    stage = stageDecay;
                    progress = 1;
                }
                break;

            case stageSustain:
                output = level;
                break;

            case stageIdle:
                output = 0;
                break;

            default:
                advanceRamp();
                break;
        }

        if (stage != reportedStage)
        {
            // The callback gets the stage that ended, while getStage already gives the new one;
            // noteOn and noteOff set both fields and so report nothing.
            const auto ended = (eEnvStage) reportedStage;
            reportedStage = stage;
            if (onStageChange)
                onStageChange (ended);
        }

        return (OutType) output;
    }

    // True while the output holds still: sustaining at a settled level, or idle.
    bool isSteady() const noexcept
    {
        return (stage == stageSustain || stage == stageIdle) && stage == reportedStage && ! sustain.isSmoothing();
    }

    // A steady envelope over numSamples: one step leaves it where numSamples steps would. Returns
    // the value every one of them gives.
    OutType skipSteady (int numSamples)
    {
        jassert (isSteady());
        return numSamples > 0 ? getNextSample() : (OutType) output;
    }

    int getStage() const noexcept { return stage; }
    CalcType getOutput() const noexcept { return output; }
    CalcType getShape() const noexcept { return shape; }
    CalcType getSustainParameter() const noexcept { return sustainParameter; }
    bool isIdle() const noexcept { return stage == stageIdle; }

    // Curve constant r of a curve value: 7 (nearly linear) at 0, small towards +1, below -1 towards -1.
    static CalcType shapeFor (CalcType c)
    {
        // A curve of 0.8 gives 7 * 0.2^3 = 0.056, and -0.5 gives -0.875 - 1 = -1.875.
        const auto s = (c >= 0 ? (CalcType) 1 : (CalcType) -1) - c;
        auto r = (CalcType) 7 * s * s * s;
        if (c < 0)
            r -= 1;
        // Exactly 0 would divide by zero in coefficientFor and exactly -1 would take the logarithm
        // of zero, so both are nudged aside.
        if (r == 0)
            r = (CalcType) 1e-5;
        else if (r == -1)
            r = (CalcType) -1.00001;
        return r;
    }

    std::function<void (eEnvStage)> onStageChange;

private:
    static constexpr double kSustainRampSeconds = 0.003;

    // Per-sample factor of the ramp state so that it falls from 1 to r / (r + 1) in exactly T seconds.
    // Times shorter than one sample (or not a number) end the stage after one sample.
    CalcType coefficientFor (CalcType seconds) const
    {
        const auto minimum = (CalcType) 1 / (CalcType) sampleRate;
        if (! (seconds > minimum))
            seconds = minimum;
        return std::exp (-std::log ((shape + 1) / shape) / ((CalcType) sampleRate * seconds));
    }

    void recomputeCoefficients()
    {
        coefficients[stageAttack] = coefficientFor (attackTime);
        coefficients[stageDecay] = coefficientFor (decayTime);
        coefficients[stageRelease] = releaseFollowsDecay ? coefficients[stageDecay] : coefficientFor (releaseTime);
    }

    void refreshCurve()
    {
        if (curve != appliedCurve)
        {
            appliedCurve = curve;
            shape = shapeFor (curve);
            recomputeCoefficients();
        }
    }

    void advanceRamp()
    {
        progress *= coefficients[stage];
        // As progress goes from 1 to r / (r + 1), the bracket goes from 0 to 1.
        const auto f = (shape + 1 - progress * (shape + 1)) * scales[stage];
        output = f + offsets[stage];

        // A ramp with zero scale, such as a release from silence, ends here after one sample, and
        // a non-finite value ends the stage instead of spreading.
        if (std::abs (f) >= std::abs (scales[stage]) || ! std::isfinite (f))
        {
            refreshCurve();
            const int next = stage == stageAttack ? (holdSamples != 0 ? (int) stageHold : (int) stageDecay) : stage + 1;
            stage = next;
            // Landing on the next stage's offset removes any overshoot of the last step.
            output = offsets[next];
            progress = 1;
        }
    }

    double sampleRate = 48000.0;
    CalcType output = 0;
    // Fixed at construction; when true, releaseTime is stored but has no effect.
    bool releaseFollowsDecay;
    CalcType shape = (CalcType) 0.056;
    CalcType attackTime = (CalcType) 0.2, holdTime = 0, decayTime = (CalcType) 0.5, releaseTime = (CalcType) 0.5;
    int stage = stageIdle;
    int reportedStage = stageIdle;
    CalcType progress = 1;
    bool sustainInDecibels = false;
    int holdSamples = 0;
    int holdCounter = 0;
    // These match coefficientFor at 48000 Hz with shape 0.056, 0.2 s of attack and 0.5 s of decay
    // and release.
    CalcType coefficients[5] { (CalcType) 0.9996941205511709, 0, (CalcType) 0.9998776369893447, 0,
                               (CalcType) 0.9998776369893447 };
    CalcType scales[5] { 1, 0, -1, 0, -0.0 };
    // One entry more than the others, because a finished release lands on the idle offset.
    CalcType offsets[6] { 0, 1, 1, 0, 0, 0 };
    juce::SmoothedValue<CalcType, juce::ValueSmoothingTypes::Linear> sustain { 0 };
    CalcType sustainParameter = 0;
    CalcType appliedCurve = (CalcType) 0.8;
    CalcType curve = (CalcType) 0.8;
};
} // namespace zyo
