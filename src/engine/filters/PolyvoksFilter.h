#pragma once

#include <juce_dsp/juce_dsp.h>

#include "dsp/filters/PolyvoksChannel.h"
#include "common/ParameterIds.h"
#include "engine/filters/PairedChannelFilter.h"

#include <array>
#include <atomic>

namespace zyo
{
// Saturating two-integrator state-variable filter (low-pass or band-pass)
// with a driven input and per-voice "chaos" clipping.
class PolyvoksFilter : public PairedChannelFilter<PolyvoksChannel, PolyvoksParams<float>>
{
public:
    // The parameters its listener takes: the modulation destinations (in Destination order), then
    // the mode.
    static constexpr std::array<const char*, 6> kListenedParameters {
        ids::POLYVOKS_FREQ,
        ids::POLYVOKS_RES,
        ids::POLYVOKS_CHAOS,
        ids::POLYVOKS_DRIVE,
        ids::POLYVOKS_KEYTRACK,
        ids::POLYVOKS_MODE
    };

    static constexpr float kMinCutoff = 20.0f;
    static constexpr float kMaxCutoff = 20000.0f;
    static constexpr float kMaxDrive = 10.0f;
    static constexpr int kCentreNote = 69;

    PolyvoksFilter();
    ~PolyvoksFilter() override;

    void updateModulationIndices() override;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void setCutoff (float cutoffHz) override;
    void setResonance (float newResonance) override;
    void setDrive (float newDrive) override;
    void noteOn (int newNote, float velocity, float bend) override;
    void noteOff (float velocity, bool allowTailOff) override;
    void setPitchBend (float semitones) override;
    void setNotePitch (float fractionalNote) override;
    void setKeyTrack (float amount) override;
    juce::String getName() const override { return "Polyvoks Filter"; }
    bool hasResonance() const override { return true; }

    // The voice's per-voice chaos offsets (left, right), each in [-0.1, 0.1).
    void setOffsets (float left, float right) noexcept;

    // Sets the offsets of voice voiceIndex: drawn from fixed per-voice seeds, so
    // each voice always gets the same pair. The voice calls it whenever this
    // filter becomes its current one.
    void drawVoiceOffsets (int voiceIndex) noexcept;

    const PolyvoksParams<float>& getParams() const noexcept { return *params; }

private:
    void applyParameter (int index, float newValue) override;
    void renderControls (int startSample, int numSamples);

    juce::SmoothedValue<float> cutoff { 1000.0f };
    juce::SmoothedValue<float> resonance { 0.1f };
    juce::SmoothedValue<float> chaos { 0.0f };
    juce::SmoothedValue<float> drive { 1.0f };
    float sampleRate = 44100.0f;
    std::atomic<int> bandPass { 0 };
    float keyTrack = 0.0f;
    float trackPitch = 0.0f;

    // The first entries of kListenedParameters.
    enum Destination
    {
        freqDest,
        resDest,
        chaosDest,
        driveDest,
        keyTrackDest,
        numDestinations
    };
    static constexpr int kModeParameter = numDestinations;
    int destinations[numDestinations] { -1, -1, -1, -1, -1 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PolyvoksFilter)
};
} // namespace zyo
