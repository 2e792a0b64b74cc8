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

void LissajouGenerator::updateFrequencies() noexcept
{
    // Key tracking is centred on note 48: an amount of 1 doubles the rate per octave above it.
    constexpr float kCentreOctave = 4.0f;
    const float base = (lfoMode ? kLfoScale : 1.0f) * frequency * std::exp2 ((notePitch / 12.0f - kCentreOctave) * keyTrack);
    xFrequency.setTargetValue (juce::jmin (base, kMaxFrequency));
    yFrequency.setTargetValue (juce::jmin (base * ratio, kMaxFrequency));
}

bool LissajouGenerator::process (float modFrequency, float modRatio, float modPhase, float modKeyTrack) noexcept
{
    if (modFrequency != frequency || modRatio != ratio || modKeyTrack != keyTrack)
    {
        frequency = modFrequency;
        ratio = modRatio;
        keyTrack = modKeyTrack;
        updateFrequencies();
    }

    if (modPhase != phaseOffset.getCurrentValue())
        phaseOffset.setCurrentAndTargetValue (modPhase);

    phaseX = wrapPhase (phaseX + xFrequency.getNextValue() / sampleRate);
    phaseY = wrapPhase (phaseY + yFrequency.getNextValue() / sampleRate);
    const float yPhase = wrapPhase (phaseY + phaseOffset.getNextValue());

    // -0.5 cos (2 pi phase)
    output[0] = -0.5f * cycleCosine (phaseX);
    output[1] = -0.5f * cycleCosine (yPhase);

    if (! displayEnabled)
        return false;

    const int countBefore = displayCounter++;
    if (lfoMode && countBefore < kLfoDisplayInterval - 1)
        return false;

    displayCounter = 0;
    displayRecord = { output[0], output[1], 1.0f, 0.0f };
    return true;
}
} // namespace zyo
