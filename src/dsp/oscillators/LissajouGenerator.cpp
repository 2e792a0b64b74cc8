/*
 * Moves two phases, counted in cycles, and turns them into a pair of cosines whose frequencies and
 * phase offset can glide on linear ramps. process renders one sample, advance skips ahead and
 * keeps only the last output, and processSteady draws a slow block as short straight lines. They
 * share the phases, ramps and last output, so one can carry on where another stopped. When
 * processSteady returns false it has changed nothing, and the block can still go through process.
 */
#include "dsp/oscillators/LissajouGenerator.h"

#include "dsp/oscillators/VPSCosine.h"

#include <cmath>

namespace zyo
{
LissajouGenerator::LissajouGenerator()
{
    xFrequency.setCurrentAndTargetValue (440.0f);
    yFrequency.setCurrentAndTargetValue (440.0f);
    phaseOffset.setCurrentAndTargetValue (0.0f);
}

void LissajouGenerator::setRampLength (int numSamples) noexcept
{
    xFrequency.reset (numSamples);
    yFrequency.reset (numSamples);
    phaseOffset.reset (numSamples);
}

void LissajouGenerator::setNote (int note, float pitch) noexcept
{
    noteNumber = note;
    notePitch = pitch;
}

// The setters and setNote only store their values, so this has to be called after them: stepPhases
// calls it only when its arguments differ from the stored ones. Example outside LFO mode: 440 Hz,
// pitch 60 and keyTrack 1 give 440 * 2^(5 - 4) = 880 Hz for x, and a ratio of 1.5 gives 1320 Hz
// for y. The cap applies to x and y separately, so once one reaches it the ratio no longer holds.
void LissajouGenerator::updateFrequencies() noexcept
{
    // Key tracking is centred on note 48: an amount of 1 doubles the rate per octave above it.
    constexpr float kCentreOctave = 4.0f;
    const float base = (lfoMode ? kLfoScale : 1.0f) * frequency * std::exp2 ((notePitch / 12.0f - kCentreOctave) * keyTrack);
    xFrequency.setTargetValue (juce::jmin (base, kMaxFrequency));
    yFrequency.setTargetValue (juce::jmin (base * ratio, kMaxFrequency));
}

float LissajouGenerator::stepPhases (float modFrequency, float modRatio, float modPhase, float modKeyTrack) noexcept
{
    if (modFrequency != frequency || modRatio != ratio || modKeyTrack != keyTrack)
    {
        frequency = modFrequency;
        ratio = modRatio;
        keyTrack = modKeyTrack;
        updateFrequencies();
    }

    // A differing offset takes effect at once, which also ends a ramp begun by
    // setPhaseOffsetTarget.
    if (modPhase != phaseOffset.getCurrentValue())
        phaseOffset.setCurrentAndTargetValue (modPhase);

    phaseX = wrapPhase (phaseX + xFrequency.getNextValue() / sampleRate);
    phaseY = wrapPhase (phaseY + yFrequency.getNextValue() / sampleRate);
    return wrapPhase (phaseY + phaseOffset.getNextValue());
}

bool LissajouGenerator::process (float modFrequency, float modRatio, float modPhase, float modKeyTrack) noexcept
{
    const float yPhase = stepPhases (modFrequency, modRatio, modPhase, modKeyTrack);

    // -0.5 cos (2 pi phase)
    output[0] = -0.5f * cycleCosine (phaseX);
    output[1] = -0.5f * cycleCosine (yPhase);

    if (! displayEnabled)
        return false;

    // In LFO mode counts 0 to 998 return here without a record and the 1000th sample hands one
    // out; otherwise each sample does.
    const int countBefore = displayCounter++;
    if (lfoMode && countBefore < kLfoDisplayInterval - 1)
        return false;

    displayCounter = 0;
    displayRecord = { output[0], output[1], 1.0f, 0.0f };
    return true;
}

bool LissajouGenerator::settled (float modFrequency, float modRatio, float modPhase, float modKeyTrack) const noexcept
{
    return ! xFrequency.isSmoothing() && ! yFrequency.isSmoothing() && ! phaseOffset.isSmoothing() && modFrequency == frequency
           && modRatio == ratio && modKeyTrack == keyTrack && modPhase == phaseOffset.getCurrentValue();
}

void LissajouGenerator::advance (float modFrequency, float modRatio, float modPhase, float modKeyTrack, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    // The first step always runs, because new inputs may start a ramp that settled could not see
    // beforehand. With 512 samples and a 64-sample ramp started here, 64 steps are taken singly
    // and the other 448 in one jump.
    float yPhase = stepPhases (modFrequency, modRatio, modPhase, modKeyTrack);
    int n = 1;
    for (; n < numSamples && ! settled (modFrequency, modRatio, modPhase, modKeyTrack); ++n)
        yPhase = stepPhases (modFrequency, modRatio, modPhase, modKeyTrack);

    if (n < numSamples)
    {
        advanceSettledPhases (numSamples - n);
        return;
    }
    output[0] = -0.5f * cycleCosine (phaseX);
    output[1] = -0.5f * cycleCosine (yPhase);
}

void LissajouGenerator::advanceSettledPhases (int numSamples) noexcept
{
    // Nothing moves but the phases: every step adds the same increments.
    phaseX = advancePhase (phaseX, xFrequency.getCurrentValue() / sampleRate, numSamples);
    phaseY = advancePhase (phaseY, yFrequency.getCurrentValue() / sampleRate, numSamples);
    output[0] = -0.5f * cycleCosine (phaseX);
    output[1] = -0.5f * cycleCosine (wrapPhase (phaseY + phaseOffset.getCurrentValue()));
}

bool LissajouGenerator::processSteady (float* x, float* y, int numSamples) noexcept
{
    if (! lfoMode || xFrequency.isSmoothing() || yFrequency.isSmoothing() || phaseOffset.isSmoothing()
        || ! (sampleRate > 0.0f))
        return false;

    // Straight lines between points s samples apart (s at most 32, so a stretch moves the phases by
    // far less than a cycle) depart from a cosine of frequency f by at most
    // (2 pi f s / rate)^2 / 8 of its amplitude: keep that under 1e-7.
    constexpr float kStepScale = 1.4e-4f;
    constexpr int kMaxStep = 32;
    constexpr int kMinStep = 4;
    const float fastest = juce::jmax (std::abs (xFrequency.getCurrentValue()), std::abs (yFrequency.getCurrentValue()));
    // At 48000 Hz and 0.44 Hz this allows 15.3 samples, so step is 15; at 2 Hz it allows 3.4,
    // below kMinStep, and the block is refused. Comparing with kMaxStep before the cast keeps a
    // huge value for a very slow curve out of the int conversion.
    const float allowed = fastest > 0.0f ? kStepScale * sampleRate / fastest : (float) kMaxStep;
    const int step = allowed >= (float) kMaxStep ? kMaxStep : (int) allowed;
    if (step < kMinStep)
        return false;

    const float incrementX = xFrequency.getCurrentValue() / sampleRate;
    const float incrementY = yFrequency.getCurrentValue() / sampleRate;
    const float offset = phaseOffset.getCurrentValue();

    for (int start = 0; start < numSamples; start += step)
    {
        const int count = juce::jmin (step, numSamples - start);
        // The phases only need wrapping once per stretch: they move by far less than a cycle in one.
        for (int k = 0; k < count; ++k)
        {
            phaseX += incrementX;
            phaseY += incrementY;
        }
        phaseX = wrapPhase (phaseX);
        phaseY = wrapPhase (phaseY);
        const float endX = -0.5f * cycleCosine (phaseX);
        const float endY = -0.5f * cycleCosine (wrapPhase (phaseY + offset));
        // output still holds the last sample before this stretch, possibly from the previous
        // block, so the line joins on without a jump. With count = 4 the inner samples lie a
        // quarter, a half and three quarters of the way, and the fourth is the computed end point
        // itself, so rounding in the slope does not build up.
        const float slopeX = (endX - output[0]) / (float) count;
        const float slopeY = (endY - output[1]) / (float) count;
        for (int k = 1; k < count; ++k)
        {
            x[start + k - 1] = output[0] + slopeX * (float) k;
            y[start + k - 1] = output[1] + slopeY * (float) k;
        }
        x[start + count - 1] = endX;
        y[start + count - 1] = endY;
        output = { endX, endY };
    }
    return true;
}
} // namespace zyo
