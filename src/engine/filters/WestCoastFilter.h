#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include "common/ParameterIds.h"
#include "dsp/filters/WestCoastChannel.h"
#include "dsp/filters/WestCoastParams.h"
#include "engine/filters/HandOverFilter.h"

#include <array>

namespace zyo
{
// West Coast channel strip: five-cell wavefolder with tone and DC blocker, then a low-pass gate
// lit by a vactrol model that key strikes and the control level open. It has no cutoff,
// resonance or key tracking of its own.
//
// Parameter changes may come from any thread: they are handed over and applied at the start of
// the next block or note event; strikes and releases travel through the atomic counters of the
// shared record.
class WestCoastFilter : public HandOverFilter
{
public:
    enum Parameter
    {
        drive,
        symmetry,
        control,
        vactrolProfile,
        span,
        numModulatable
    };

    enum KeyboardStrike
    {
        noStrike = 0,
        strike = 1,
        hold = 2
    };

    static constexpr float kRampSeconds = 0.003f;

    // The parameters this filter listens to (the processor registers it for each): the modulatable
    // ones in Parameter order, then the switches.
    static constexpr std::array<const char*, 10> kListenedParameters {
        ids::WESTCOAST_DRIVE,    ids::WESTCOAST_SYMMETRY,        ids::WESTCOAST_CONTROL,
        ids::WESTCOAST_VACTROL_PROFILE, ids::WESTCOAST_SPAN,     ids::WESTCOAST_LPG_MODE,
        ids::WESTCOAST_KEYBOARD_STRIKE, ids::WESTCOAST_LPG_POLES, ids::WESTCOAST_MIRROR,
        ids::WESTCOAST_WAVEFOLDER_TONE
    };

    WestCoastFilter();
    ~WestCoastFilter() override;

    void updateModulationIndices() override;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void setCutoff (float) override {}
    void setResonance (float) override {}
    void setDrive (float newDrive) override;
    void noteOn (int note, float velocity, float bend) override;
    void noteOff (float velocity, bool allowTailOff) override;
    void setPitchBend (float semitones) override { finePitch = semitones; }
    void setNotePitch (float fractionalNote) override;
    void setKeyTrack (float) override {}
    juce::String getName() const override { return "West Coast Channel"; }
    bool isStereo() const override { return true; }
    bool hasResonance() const override { return false; }
    bool isLowPass() const override { return true; }
    int getLatencyInSamples() const override { return 0; }

    // A change of the strike setting also lets a held strike go at once (a counted request).
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    const WestCoastParams<float>& getParams() const noexcept { return *params; }
    int getDestination (int parameter) const noexcept { return destinations[(size_t) parameter]; }
    int getNote() const noexcept { return note; }
    float getFinePitch() const noexcept { return finePitch; }
    int getEnabled() const noexcept { return enabled; }

private:
    using Smoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    // The listened parameters after the modulatable ones, in kListenedParameters order.
    enum Switch
    {
        lpgModeSwitch = numModulatable,
        keyboardStrikeSwitch,
        lpgPolesSwitch,
        mirrorSwitch,
        toneSwitch
    };

    void applyParameter (int index, float newValue) override;
    void takeParameterTargets() noexcept;
    void fillControls (int numSamples) noexcept;

    WestCoastParams<float>::Ptr params;
    juce::dsp::ProcessorDuplicator<WestCoastChannel, WestCoastParams<float>> channels;
    std::array<Smoother, numModulatable> smoothers;
    float sampleRate = 44100.0f;
    int preparedChannels = 0;
    int lpgMode = 2;
    int keyboardStrike = strike;
    int lpgPoles = 1;
    bool mirror = false;
    int tone = 0;
    std::array<int, numModulatable> destinations;
    std::array<float, numModulatable> parameterValues { 1.0f, 0.0f, 0.5f, 1.0f, 5.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WestCoastFilter)
};
} // namespace zyo
