#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "modulation/ModulationSource.h"

namespace zyo
{
// Per-voice MPE expression source ("MPE@n", parameters "MPE_"). Seven outputs: a linear
// attack-release envelope, note-on velocity, note-off velocity, pressure, pitch bend, slide and
// mod wheel. The voice and the synth set the gesture targets; the source smooths them linearly
// and outputs them at the modulation rate.
class MPEModulator : public ModulationSource,
                     public ITriggerable,
                     public juce::AudioProcessorValueTreeState::Listener,
                     public ModulatableModulator
{
public:
    static constexpr int kNumOutputs = 7;

    enum EnvelopeStage
    {
        idle = 0,
        attack = 1,
        sustain = 2,
        releasing = 3
    };

    enum SlideMode
    {
        absolute = 0,
        relativeBipolar = 1,
        relativeUnipolar = 2
    };

    explicit MPEModulator (const juce::String& name);

    // The six parameter IDs, in listener order.
    static juce::StringArray parameterIds();

    void prepareToPlay (int blockSize, double newSampleRate) override;
    void computeOutputs (float* outputs, int sampleIndex) override;
    void publishToDisplay (const float* values) override;
    bool respondsToNotes() const override { return true; }

    void updateModulationIndices() override;

    void trigger (float velocity) override;
    void release (float releaseVelocity) override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void applyParameter (const juce::String& parameterID, float newValue) override;

    // Gesture inputs (audio thread). A target (nearly) equal to the current one is ignored.
    void setPressureTarget (float value) noexcept;    // 0..1
    void setPitchBendTarget (float value) noexcept;   // -1..1
    void setModWheelTarget (float value) noexcept;    // 0..1
    // Timbre 0..1, mapped by the Slide_Mode and Slide_Dynamic_Full_Range settings.
    void setSlide (float timbre) noexcept;

    // The slide value of timbre t against reference ref for a slide mode.
    static float mapSlide (float t, float ref, int mode, bool fullRange) noexcept;

    using Smoothed = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    int envelopeStage = idle;
    float envelopeValue = 0.0f;
    float attackStep = 0.0f;
    float releaseStep = 0.0f;
    float attackTime = 0.01f;
    float releaseTime = 0.01f;
    float pressureSmoothTime = 0.1f;
    float bendSmoothTime = 0.1f;
    float slideSmoothTime = 0.1f;
    float modWheelSmoothTime = 0.1f;
    float velocity = 0.0f;
    float releaseVelocity = 0.0f;
    float slideReference = 0.5f;
    bool captureSlideReference = false;
    Smoothed pressure { 0.0f };
    Smoothed pitchBend { 0.0f };
    Smoothed slide { 0.0f };
    Smoothed modWheel { 0.0f };

    int attackSlot = -1;
    int releaseSlot = -1;
    int pressureSmoothSlot = -1;
    int bendSmoothSlot = -1;
    int slideSmoothSlot = -1;
    int modWheelSmoothSlot = -1;

private:
    void recomputeSteps() noexcept;
    void resetSmoother (Smoothed& value, float smoothTime) noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MPEModulator)
};
} // namespace zyo
