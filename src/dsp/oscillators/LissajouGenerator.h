#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace zyo
{
// Two cosines x and y (each -0.5..0.5) whose frequencies stand in a ratio, y with a phase offset.
// Runs at audio rates or, in LFO mode, a thousand times slower; follows the keyboard around
// note 48. Plain DSP state: the owning module feeds it the modulated parameter values.
class LissajouGenerator
{
public:
    static constexpr float kMaxFrequency = 15000.0f;
    static constexpr float kLfoScale = 0.001f;
    static constexpr int kLfoDisplayInterval = 1000;

    using Output = std::array<float, 2>;
    using DisplayRecord = std::array<float, 4>;

    LissajouGenerator();

    void setSampleRate (float rate) noexcept { sampleRate = rate; }
    float getSampleRate() const noexcept { return sampleRate; }
    // Ramp length of the two frequencies and the phase offset; each ramp jumps to its target.
    void setRampLength (int numSamples) noexcept;
    void setNote (int note, float pitch) noexcept;
    void resetPhases() noexcept { phaseX = phaseY = 0.0f; }

    void setFrequency (float hz) noexcept { frequency = hz; }
    void setRatio (float newRatio) noexcept { ratio = newRatio; }
    void setKeyTrack (float amount) noexcept { keyTrack = amount; }
    void setLfoMode (bool isLfo) noexcept { lfoMode = isLfo; }
    void setPhaseOffsetTarget (float offset) noexcept { phaseOffset.setTargetValue (offset); }
    void setDisplayEnabled (bool shouldDisplay) noexcept { displayEnabled = shouldDisplay; }

    float getFrequency() const noexcept { return frequency; }
    float getRatio() const noexcept { return ratio; }
    float getKeyTrack() const noexcept { return keyTrack; }
    bool isLfoMode() const noexcept { return lfoMode; }
    bool isDisplayEnabled() const noexcept { return displayEnabled; }

    // Recomputes the targets of the two frequency ramps from frequency, ratio, key tracking,
    // mode and note pitch.
    void updateFrequencies() noexcept;

    // One sample with the modulated frequency, ratio, phase offset and key tracking. Returns true
    // when a display record is due (getDisplayRecord holds it).
    bool process (float modFrequency, float modRatio, float modPhase, float modKeyTrack) noexcept;

    // numSamples steps of process with the same inputs, for a voice that only keeps moving: the
    // same ramps, the phases as advancePhase moves them once nothing glides, and the cosines worked
    // out once, at the end. Hands out no display record.
    void advance (float modFrequency, float modRatio, float modPhase, float modKeyTrack, int numSamples) noexcept;

    // The same with the display on: record (displayRecord) where process would hand one out. Once
    // nothing glides in LFO mode, the phases jump from one record to the next and the cosines are
    // worked out there only; otherwise (a record every sample) the steps are process's own.
    template <typename Record>
    void advance (float modFrequency, float modRatio, float modPhase, float modKeyTrack, int numSamples, Record&& record) noexcept
    {
        if (! displayEnabled)
        {
            advance (modFrequency, modRatio, modPhase, modKeyTrack, numSamples);
            return;
        }

        int n = 0;
        for (; n < numSamples && ! (lfoMode && settled (modFrequency, modRatio, modPhase, modKeyTrack)); ++n)
            if (process (modFrequency, modRatio, modPhase, modKeyTrack))
                record (displayRecord);

        for (;;)
        {
            const int due = juce::jmax (1, kLfoDisplayInterval - displayCounter);
            if (due > numSamples - n)
                break;
            advanceSettledPhases (due);
            displayCounter = 0;
            displayRecord = { output[0], output[1], 1.0f, 0.0f };
            record (displayRecord);
            n += due;
        }

        if (n < numSamples)
        {
            displayCounter += numSamples - n;
            advanceSettledPhases (numSamples - n);
        }
    }

    // A whole block while nothing moves (LFO mode, settled ramps): the phases step every sample as
    // in process, the cosines are worked out every few samples and joined by straight lines, which
    // for these slow curves stays within 1e-7 of them. False (and nothing done) otherwise. With the
    // display on, takeDisplayRecords then hands out the block's records.
    bool processSteady (float* x, float* y, int numSamples) noexcept;

    // The display records that process would have handed out over a block rendered by
    // processSteady into x and y: record (displayRecord) at each sample where one falls due.
    template <typename Record>
    void takeDisplayRecords (const float* x, const float* y, int numSamples, Record&& record) noexcept
    {
        if (! displayEnabled)
            return;
        for (int n = 0; n < numSamples; ++n)
        {
            const int countBefore = displayCounter++;
            if (lfoMode && countBefore < kLfoDisplayInterval - 1)
                continue;
            displayCounter = 0;
            displayRecord = { x[n], y[n], 1.0f, 0.0f };
            record (displayRecord);
        }
    }

    const Output& getOutput() const noexcept { return output; }
    float getPhaseOffset() const noexcept { return phaseOffset.getCurrentValue(); }
    const float* getOutputPointer() const noexcept { return output.data(); }
    const DisplayRecord& getDisplayRecord() const noexcept { return displayRecord; }
    float getXFrequencyTarget() const noexcept { return xFrequency.getTargetValue(); }
    float getYFrequencyTarget() const noexcept { return yFrequency.getTargetValue(); }
    float getPhaseX() const noexcept { return phaseX; }
    float getPhaseY() const noexcept { return phaseY; }

private:
    // The phase step of process; returns the phase of y with its offset.
    float stepPhases (float modFrequency, float modRatio, float modPhase, float modKeyTrack) noexcept;
    // Whether a step with these inputs changes nothing but the phases, by constant increments.
    bool settled (float modFrequency, float modRatio, float modPhase, float modKeyTrack) const noexcept;
    // numSamples steps of a settled generator (see settled), the output at the last one.
    void advanceSettledPhases (int numSamples) noexcept;

    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    int noteNumber = 69;
    float notePitch = 69.0f;
    float phaseX = 0.0f;
    float phaseY = 0.0f;
    float sampleRate = 48000.0f;
    float frequency = 440.0f;
    Ramp xFrequency, yFrequency, phaseOffset;
    float ratio = 1.0f;
    float keyTrack = 0.0f;
    bool lfoMode = true;
    Output output {};
    DisplayRecord displayRecord {};
    bool displayEnabled = false;
    int displayCounter = 0;
};
} // namespace zyo
